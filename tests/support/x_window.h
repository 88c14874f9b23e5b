// What the end-to-end tests and the bench ask of an X server directly, through Xlib:
// find a program's window, read its pixels back, and close it the way a window manager
// does.
#pragma once
#include "pages/png.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

// Xlib's own types, named without its header, whose macros clash with GoogleTest's.
struct _XDisplay;
using Display = _XDisplay;
using Window = unsigned long;

// Opens a connection whose protocol errors are noted instead of ending the process;
// nullptr when the server cannot be reached.
Display* open_x_display(const std::string& name);
void close_x_display(Display* display);

// Whether a window manager has announced itself on the root window.
bool window_manager_running(Display* display);
// A small window of the test's own, mapped; whether a window manager has taken it into
// a frame of its own; and gone again.
Window map_probe_window(Display* display);
bool in_a_frame(Display* display, Window window);
void destroy_window(Display* display, Window window);

// The application's own window (not a window manager's frame around it) whose
// _NET_WM_PID is `pid` (any, for 0) and that is mapped, or 0.
Window find_window_of(Display* display, pid_t pid);
bool window_exists(Display* display, Window window);
bool window_viewable(Display* display, Window window);
void window_size(Display* display, Window window, int& width, int& height);

// Gives the window the keyboard focus, as a window manager does when it maps one.
void focus_window(Display* display, Window window);
// Whether the pointer is inside the window, so that mouse input goes to it.
bool pointer_over(Display* display, Window window);
// The window's title: WM_NAME and _NET_WM_NAME ("" where one is not set).
struct WindowTitle {
  std::string name, net_name;
};
WindowTitle window_title(Display* display, Window window);
// Whether the window's WM_PROTOCOLS include WM_DELETE_WINDOW.
bool accepts_close_requests(Display* display, Window window);
// The WM_DELETE_WINDOW client message a window manager sends when the user closes a
// window. (xdotool's windowclose destroys the window instead.)
void request_close(Display* display, Window window);

// Puts another window over part of this one, then takes it away again.
void cover_and_uncover(Display* display, Window window);

// A window's pixels as the X server gave them: a 32-bit word each, whose low 24 bits are
// 0xRRGGBB. They stay valid until the next read on the same display, or its close.
struct WindowPixels {
  int width = 0, height = 0;
  const std::uint32_t* top = nullptr;  // the first row
  std::size_t stride = 0;              // words from one row to the next
  std::uint32_t at(int x, int y) const {
    return top[static_cast<std::size_t>(y) * stride + x] & 0xffffff;
  }
};
// False while the window cannot be read (not yet mapped, or gone). Read through shared
// memory where the server offers it, into a buffer kept from read to read for each size
// read: the tests and the bench poll windows many times a second.
bool read_window_pixels(Display* display, Window window, WindowPixels& pixels);
// The same for the part of it `width` × `height` from (x, y); false also where the
// window has no such part.
bool read_window_area(Display* display, Window window, int x, int y, int width, int height,
                      WindowPixels& pixels);

// The window's pixels as 8-bit RGB; false while the window cannot be read.
bool read_window(Display* display, Window window, RgbImage& image);

// The comparisons of a window with a page, many times a second, compiled with the
// reader at full optimisation. `page` as the window's words hold its pixels,
// 0xRRGGBB, into `words`:
void page_words(const RgbImage& page, std::vector<std::uint32_t>& words);
// whether the window shows the page whose words are `page` at `scale`, each scale ×
// scale block one colour, the page's pixel's (a page of one row is a page's row);
bool shows_page(const WindowPixels& window, int scale, std::span<const std::uint32_t> page,
                int page_width, int page_height);
// the window scaled down into `page`, a block's top left pixel standing for it, and
// what the first block that is not one colour is ("" when every one is).
std::string scale_down(const WindowPixels& window, int scale, RgbImage& page);
