// Kit-internal: SDL's video started for a window on the user's display, shared by the
// programs' window back end and the presenter's viewer.
#pragma once

enum class WindowVideo { started, no_display, cannot_connect, invisible_only };

// Unless a driver is asked for by name, an X display is reached through x11 only, and
// SDL's invisible drivers ("offscreen", "dummy") are refused: SDL 2 under sdl12-compat
// falls back to them when it cannot reach a display, and a window nobody can see would
// wait for keys nobody can press. After cannot_connect SDL_GetError says why; after
// invisible_only SDL is stopped again.
WindowVideo start_window_video();

// The environment variable's value, or nullptr where it is unset or empty.
const char* environment_value(const char* name);
