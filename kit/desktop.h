// What the desktop offers a window before one is opened: its size, and whether the SDL
// library in use can show a window larger than its surface.
#pragma once

struct Desktop {
  bool known;  // false when SDL cannot reach a display, or reaches it by no driver that shows a window
  int width, height;
};

// Starts SDL's video without a window, reads the desktop's size and stops SDL again;
// the environment is left as it was found.
Desktop query_desktop();

// sdl12-compat (SDL 1.2.50 and later, over SDL 2) can scale a window; the classic
// SDL 1.2 library (1.2.15) cannot. Asks the library actually linked.
bool sdl_scales_windows();
bool version_scales_windows(int major, int minor, int patch);
