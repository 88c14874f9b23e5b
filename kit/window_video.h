// Kit-internal: SDL's video started for a window on the user's display, shared by the
// programs' window back end and the presenter's viewer.
#pragma once
#include "kit/video_drivers.h"

#include <cstddef>

enum class WindowVideo { started, no_display, cannot_connect, invisible_only };

// Unless a driver is asked for by name, an X display is reached through x11 only. A
// driver that shows no window to a person (kit/video_drivers.h) is refused, named or
// fallen back to (SDL 2 under sdl12-compat falls back to "offscreen" or "dummy" when it
// cannot reach a display): a window nobody can see would wait for keys nobody can
// press. A named one is refused before SDL starts. After cannot_connect SDL_GetError
// says why; after invisible_only SDL is stopped again. Tests that drive a window in
// process on the dummy driver say so first (allow_unseen_windows, kit/harness.h).
WindowVideo start_window_video();
// The same with standard error held aside meanwhile: what Xlib and libwayland wrote goes
// into `said`, to be passed on after a start or said within the failure's one line.
WindowVideo start_window_video_held(char* said, std::size_t size);
// Why the video did not start (cannot_connect or invisible_only), in one line that names
// the display ($DISPLAY) as the user set it, with `said` (start_window_video_held's)
// within it; or the driver SDL_VIDEODRIVER names, where that shows no window.
void describe_video_failure(WindowVideo video, const char* said, char* why, std::size_t size);
