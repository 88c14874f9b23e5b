// Which SDL video drivers show a window to a person, the one list of them, for every
// window the suite starts: the programs' and the presenter's (kit/window_video.cpp), the
// desktop query behind --scale (kit/desktop.cpp) and the front end's check before it
// starts either. No SDL here: the front end loads none until it must.
#pragma once

// The environment variable's value, or nullptr where it is unset or empty.
const char* environment_value(const char* name);

// Whether SDL video driver `name` shows a window to a person: x11, wayland, kmsdrm and
// the like. Not SDL's invisible ones (dummy, offscreen, evdev), nor any name not on the
// list. Names compare as SDL compares them, whatever their case.
bool driver_shows_windows(const char* name);

// Whether SDL_VIDEODRIVER names only drivers that show windows (SDL takes a list,
// comma-separated); true where it is unset.
bool named_drivers_show_windows();

// Where the user names no driver and no Wayland display, a window asks SDL for x11
// alone: SDL 2 under sdl12-compat would otherwise fall back to an invisible driver when
// it cannot reach the X display.
bool window_asks_for_x11();
