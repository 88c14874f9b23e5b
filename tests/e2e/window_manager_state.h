// Asking the window manager, as a desktop's shortcut does, to make a window full screen
// or take it out again (_NET_WM_STATE). Apart from the tests' other Xlib calls, whose
// header's macros clash with GoogleTest's.
#pragma once
#include "tests/support/x_window.h"

void ask_for_full_screen(Display* display, Window window, bool on);
