// Kit-internal: the next event from SDL's queue, for the advance wait and the presenter.
#pragma once

union SDL_Event;

// Blocks until SDL has an event and takes it; false when the wait itself fails. SDL 1.2's
// own wait looks for events in 10 ms steps, most of a frame; on X this sleeps on the
// display's connection instead, so a key press is seen as soon as it arrives.
bool wait_for_event(SDL_Event& event);
// The same for at most `milliseconds`: false when no event came in that time.
bool wait_for_event(SDL_Event& event, int milliseconds);
