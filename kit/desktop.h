// What the desktop offers a window before one is opened: its size, and whether the SDL
// library in use can show a window larger than its surface.
#pragma once
#include <string>

struct Desktop {
  bool known;  // false when SDL cannot reach a display, or reaches it by no driver that shows a window
  int width, height;
};

// Starts SDL's video without a window, reads the desktop's size and stops SDL again;
// the environment is left as it was found.
Desktop query_desktop();

// The largest whole factor at which 800 × 600 fits into width × height; at least 1.
int fitting_factor(int width, int height);
// The largest factor up to 4 whose 800 × 600 window the desktop holds (at least 1).
int fitting_factor(const Desktop& desktop);
// Why the 800 × 600 window at `factor` cannot be shown, in one line: empty when the
// desktop holds it, or is unknown (the window's owner then finds out for itself). The
// front end and the presenter both refuse a factor with these words.
std::string scale_refusal(const Desktop& desktop, int factor);
// "1920x1200".
std::string size_text(int width, int height);

// sdl12-compat (SDL 1.2.50 and later, over SDL 2) can scale a window; the classic
// SDL 1.2 library (1.2.15) cannot. Asks the library actually linked.
bool sdl_scales_windows();
bool version_scales_windows(int major, int minor, int patch);
