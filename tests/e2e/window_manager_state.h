// Asking the window manager, as a desktop's shortcut does, to make a window full screen
// or take it out again (_NET_WM_STATE), and reading what it holds. Apart from the tests'
// other Xlib calls, whose header's macros clash with GoogleTest's.
#pragma once
#include "tests/support/x_window.h"

#include <string>

void ask_for_full_screen(Display* display, Window window, bool on);
// `count` requests to turn full screen round, `gap_ms` apart: a shortcut held down.
void toggle_full_screen(Display* display, Window window, int count, int gap_ms);
// Whether the window's _NET_WM_STATE says full screen.
bool held_full_screen(Display* display, Window window);
// Waits until the window manager has taken every request sent to it before: it turns
// the window's _NET_WM_STATE_ABOVE round and waits for the state to say so (requests
// are taken in turn). False if it never does.
bool window_manager_caught_up(Display* display, Window window);
// How the window stands once the window manager has taken every request sent to it
// before: "full screen 1920x1080" or "a window 800x600". Read at once, not polled, so a
// window still going to and fro is caught in its swing; "" if the window manager never
// catches up.
std::string window_standing(Display* display, Window window);
