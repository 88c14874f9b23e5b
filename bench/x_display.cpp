// Xvfb and Xlib for the window rows.
#include "bench/x_display.h"

#include "bench/process.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr int page_w = 800, page_h = 600;

struct Server {
  pid_t pid = -1;
  std::string name;
  Display* display = nullptr;
};

Server server;

// A window that goes between two requests is ordinary here (the bench ends programs
// while it polls), not a reason to end the bench.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// The connection is closed while the server still runs, since Xlib by default exits the whole
// process when it finds its connection lost. Both fields go back to their unset values, and a null
// display is accepted, so a start that failed halfway can be cleaned up here too.
void stop_server() {
  if (server.display != nullptr) XCloseDisplay(server.display);
  server.display = nullptr;
  end_process_group(server.pid);
  server.pid = -1;
}

// The display number Xvfb writes to descriptor 3 once it accepts clients.
std::string read_display_number(int fd) {
  // Reads byte by byte up to the newline: "99\n" gives "99". The 15 seconds apply to each byte,
  // not to the whole number. A timeout, an error or the end of the pipe, as when Xvfb exits before
  // writing, all give "".
  std::string number;
  while (number.empty() || number.back() != '\n') {
    pollfd p{fd, POLLIN, 0};
    char c;
    if (poll(&p, 1, 15000) <= 0 || read(fd, &c, 1) != 1) return "";
    number += c;
  }
  number.pop_back();
  return number;
}

std::string first_line(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

bool owned_by(Window window, pid_t pid) {
  // Xlib hands over format 32 items as an array of longs, 8 bytes each on 64-bit Linux, hence the
  // cast to unsigned long and not to a 32-bit type. A window without the property comes back with
  // no items and so belongs to nobody.
  const Atom net_wm_pid = XInternAtom(server.display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(server.display, window, net_wm_pid, 0, 1, False,
                                       XA_CARDINAL, &type, &format, &items, &left,
                                       &data) == Success;
  const bool same = read && data != nullptr && format == 32 && items == 1 &&
                    static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
  if (data != nullptr) XFree(data);
  return same;
}

// The 8-bit channel under `mask` of a pixel.
int shift_of(unsigned long mask) {
  // Counts the zero bits below the mask: 0xff00 gives 8. A zero mask gives 0, where the loop would
  // otherwise never end.
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
  return shift;
}

// `page` points at the page row the image's first row shows.
bool image_shows(XImage* image, const std::uint32_t* page, int scale) {
  // The path for any other pixel layout: each channel is shifted down and the three are put
  // together again as 0xRRGGBB, which takes an XGetPixel call per pixel. Dividing by the scale
  // maps window pixels back to the page: at scale 2, image rows 6 and 7 are both compared with
  // page row 3.
  const int r = shift_of(image->red_mask), g = shift_of(image->green_mask),
            b = shift_of(image->blue_mask);
  for (int y = 0; y < image->height; ++y) {
    const std::uint32_t* expected = page + static_cast<std::size_t>(y / scale) * page_w;
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const std::uint32_t rgb = static_cast<std::uint32_t>((p >> r & 0xff) << 16 |
                                                           (p >> g & 0xff) << 8 | (p >> b & 0xff));
      if (rgb != expected[x / scale]) return false;
    }
  }
  return true;
}

// The usual 32-bit image with 0xRRGGBB pixels, compared a row at a time.
bool plain_image_shows(XImage* image, const std::uint32_t* page, int scale) {
  for (int y = 0; y < image->height; ++y) {
    // Rows are found by bytes_per_line, as an image row may be padded beyond its width.
    const auto* row = reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
    const std::uint32_t* expected = page + static_cast<std::size_t>(y / scale) * page_w;
    // The mask drops the top byte, which carries no colour in a 24-bit pixel and need not be zero.
    for (int x = 0; x < image->width; ++x)
      if ((row[x] & 0xffffff) != expected[x / scale]) return false;
  }
  return true;
}

}  // namespace

bool start_bench_x_server(std::string& why) {
  // An open display is the sign of a finished start, so later calls return at once, while a call
  // after a failure tries again from the beginning.
  if (server.display != nullptr) return true;
  const std::string xvfb = find_on_path("Xvfb");
  if (xvfb.empty()) {
    why = "Xvfb is not installed (Debian's xvfb)";
    return false;
  }
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    why = "cannot make a pipe for Xvfb";
    return false;
  }
  const std::string log = "/tmp/graphsheets-bench-xvfb-" + std::to_string(getpid()) + ".log";
  const std::string screen = std::to_string(bench_screen_width) + "x" +
                             std::to_string(bench_screen_height) + "x24";
  // -noreset: a server resetting as its last client leaves refuses the next one meanwhile.
  server.pid = start_process({xvfb, "-displayfd", "3", "-screen", "0", screen,
                              "-nolisten", "tcp", "-noreset", "-ardelay", "60000"},
                             "/", child_environment(), log, ready[1]);
  // The bench's own copy of the write end has to go: while it is open, an Xvfb that died early
  // would not show as the end of the pipe, and the read would wait out its 15 seconds.
  close(ready[1]);
  const std::string number = read_display_number(ready[0]);
  close(ready[0]);
  if (number.empty()) {
    // The log is read before it is removed, as its first line is the reason given to the user.
    why = "Xvfb did not start: " + first_line(log);
    end_process_group(server.pid);
    server.pid = -1;
    std::remove(log.c_str());
    return false;
  }
  std::remove(log.c_str());
  server.name = ":" + number;
  // The handler holds for the whole process. With it, a request on a window that has gone fails
  // through its return value, which the functions below check, instead of ending the bench.
  XSetErrorHandler(ignore_error);
  server.display = XOpenDisplay(server.name.c_str());
  int event = 0, error = 0, major = 0, minor = 0;
  if (server.display == nullptr ||
      !XTestQueryExtension(server.display, &event, &error, &major, &minor)) {
    why = "cannot reach the bench's own Xvfb at " + server.name + ", or it lacks XTest";
    stop_server();
    return false;
  }
  // Registered only after a complete start; the failures above clean up for themselves.
  std::atexit(stop_server);
  return true;
}

const std::string& bench_display() { return server.name; }

XWindow find_window(pid_t pid) {
  // Looks only at the root's direct children, which is where programs' windows are when no window
  // manager reparents them. The server lists them from the bottom of the stack up, so with several
  // matches the lowest is taken. A window that disappears during the loop fails its attributes
  // request and is passed over.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(server.display, DefaultRootWindow(server.display), &root, &parent, &children,
                 &count) == 0)
    return 0;
  XWindow found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(server.display, children[i], &a) != 0 && a.map_state == IsViewable &&
        a.c_class == InputOutput && (pid == 0 || owned_by(children[i], pid)))
      found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

namespace {

// Rows `first` to `first + rows - 1` of the page, as the window shows them.
bool window_shows_rows(XWindow window, const std::vector<std::uint32_t>& page, int scale,
                       int first, int rows) {
  XWindowAttributes a;
  if (XGetWindowAttributes(server.display, window, &a) == 0 || a.map_state != IsViewable)
    return false;
  const int width = page_w * scale, height = page_h * scale;
  // XGetImage refuses a rectangle that reaches outside the window, so a window still smaller than
  // the scaled page counts as not showing it.
  if (a.width < width || a.height < height) return false;
  // The page is centred: at scale 2 in a 1920 × 1200 window it is 1600 × 1200, starting at x 160
  // and y 0, and page row 10 is read from y 20, two pixels high. The window may go after the check
  // above, which leaves the image null.
  XImage* image = XGetImage(server.display, window, (a.width - width) / 2,
                            (a.height - height) / 2 + first * scale, static_cast<unsigned>(width),
                            static_cast<unsigned>(rows * scale), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const std::uint32_t* from = page.data() + static_cast<std::size_t>(first) * page_w;
  const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                     image->green_mask == 0xff00 && image->blue_mask == 0xff;
  const bool shows = plain ? plain_image_shows(image, from, scale) : image_shows(image, from, scale);
  XDestroyImage(image);
  return shows;
}

}  // namespace

bool window_viewable(XWindow window) {
  // A window that no longer exists makes the request return 0, so the answer is false, the same as
  // for an unmapped one.
  XWindowAttributes a;
  return XGetWindowAttributes(server.display, window, &a) != 0 && a.map_state == IsViewable;
}

bool window_shows(XWindow window, const std::vector<std::uint32_t>& page, int scale) {
  return window_shows_rows(window, page, scale, 0, page_h);
}

bool window_shows_row(XWindow window, const std::vector<std::uint32_t>& page, int scale, int row) {
  return window_shows_rows(window, page, scale, row, 1);
}

void press_key(XWindow window, const char* key) {
  XSetInputFocus(server.display, window, RevertToPointerRoot, CurrentTime);
  // XTest wants a keycode, so the key's name goes through the server's keyboard map. XTest events
  // carry no window and land wherever the focus is, which is why the focus is set first. The
  // requests wait in Xlib's buffer until the flush sends them.
  const KeyCode code = XKeysymToKeycode(server.display, XStringToKeysym(key));
  XTestFakeKeyEvent(server.display, code, True, CurrentTime);
  XTestFakeKeyEvent(server.display, code, False, CurrentTime);
  XFlush(server.display);
}
