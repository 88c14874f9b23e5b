// The X window as a window manager sees it, written and read through Xlib beside SDL:
// its title, and whether the window manager holds it full screen.
#pragma once
#include <string>

// SDL 1.2 takes a caption in Latin-1: the title with each character it lacks as "-".
std::string latin1_of(const std::string& utf8);
// The title in UTF-8 in _NET_WM_NAME and the Latin-1 `caption` in WM_NAME and
// WM_ICON_NAME; false where the window is not an X one.
bool name_x_window(const std::string& title, const std::string& caption);
// Whether the window manager holds the window full screen on its own (a desktop's
// shortcut, not SDL's full screen); with `leave`, asked to let it go.
bool window_manager_full_screen(bool leave);
// The window's size as the window manager last configured it, asked of the X server
// now; false (and the sizes left) where the window is not an X one.
bool managed_window_size(int& width, int& height);
