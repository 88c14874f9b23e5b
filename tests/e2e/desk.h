// What a desk has beside a window, through Xlib: a keyboard's keys pressed through XTest
// by their key codes, as a real keyboard sends them (the server's NumLock state, not the
// sender, decides what a keypad key means), and a panel along the screen's bottom.
#pragma once
#include "tests/support/x_window.h"

// Presses and releases the key that carries `keysym_name` ("KP_Up", "Num_Lock").
bool press_key_code(Display* display, const char* keysym_name);
// Whether NumLock is locked on the server's keyboard.
bool num_lock_on(Display* display);
// Turns NumLock on or off with its key, as a user does; false if the state did not follow.
bool set_num_lock(Display* display, bool on);
// The window's first icon in _NET_WM_ICON, as a window manager or a dock reads it; false
// where it has none.
bool read_window_icon(Display* display, Window window, RgbImage& icon);
// A dock window along the bottom of the screen, `height` rows high, with the strut a
// panel sets so that the window manager keeps windows off it; 0 if it cannot be made.
Window map_dock_window(Display* display, int height);
