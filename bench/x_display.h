// The bench's own X server, and what the window rows ask of it through Xlib: find a
// window, read its pixels back, press a key with XTest.
#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

using XWindow = unsigned long;

// An Xvfb of the bench's own, 1920 × 1200 at 24 bits (two windows side by side, or a
// page at factor 2 full screen), started on first use and ended with the bench. False,
// with `why`, when it cannot start (Xvfb missing, say).
bool start_bench_x_server(std::string& why);
const std::string& bench_display();  // ":N", once started
constexpr int bench_screen_width = 1920, bench_screen_height = 1200;

// The mapped top-level window whose _NET_WM_PID is `pid`, or any mapped one when `pid`
// is 0 (on this server only the bench's children have windows); 0 when there is none.
XWindow find_window(pid_t pid);
bool window_viewable(XWindow window);
// Whether the window shows `page` (0xRRGGBB, 800 × 600, row by row) at `scale`, centred:
// the whole page, or only its row `row`, which makes a poll cheap.
bool window_shows(XWindow window, const std::vector<std::uint32_t>& page, int scale = 1);
bool window_shows_row(XWindow window, const std::vector<std::uint32_t>& page, int scale, int row);
// A press and release of the key named by its keysym ("space", "Right"), sent to the
// window with the keyboard focus given to it first.
void press_key(XWindow window, const char* key);
