// Kit-internal: SDL's video started for a window on the user's display, shared by the
// programs' window back end and the presenter's viewer.
#pragma once
#include "kit/video_drivers.h"

enum class WindowVideo { started, no_display, cannot_connect, invisible_only };

// Unless a driver is asked for by name, an X display is reached through x11 only. A
// driver that shows no window to a person (kit/video_drivers.h) is refused, named or
// fallen back to (SDL 2 under sdl12-compat falls back to "offscreen" or "dummy" when it
// cannot reach a display): a window nobody can see would wait for keys nobody can
// press. A named one is refused before SDL starts. After cannot_connect SDL_GetError
// says why; after invisible_only SDL is stopped again. Tests that drive a window in
// process on the dummy driver say so first (allow_unseen_windows, kit/harness.h).
WindowVideo start_window_video();
