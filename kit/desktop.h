// What the desktop offers a window before one is opened: its size and work area, and
// whether the SDL library in use can show a window larger than its surface.
#pragma once
#include <string>

struct Desktop {
  bool known = false;  // false when SDL cannot reach a display, or reaches it by no driver that shows a window
  int width = 0, height = 0;
  // What a window may take of it: the work area the window manager leaves beside its
  // panels and docks, and the frame it puts round a window (title bar, borders). The
  // whole display and no frame where the window manager says neither.
  int work_width = 0, work_height = 0;
  int frame_width = 0, frame_height = 0;
};

// Starts SDL's video without a window, reads the desktop's size and stops SDL again; on
// X, asks the window manager for its work area (_NET_WORKAREA) and for the frame it
// would give a window (_NET_REQUEST_FRAME_EXTENTS). The environment is left as it was.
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
