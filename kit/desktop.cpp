// The desktop's size and the SDL flavour, asked of SDL itself. SDL is loaded only when
// asked: under sdl12-compat merely loading it loads SDL 2 and some sixty libraries
// (about 10 ms), which a command that opens no window should not pay.
#include "kit/desktop.h"
#include "kit/video_drivers.h"

#include "kit/kit.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <string_view>
#include <unistd.h>

namespace {

// The calls used here, looked up as a linked program would see them (the first
// definition in the process wins), from SDL 1.2's one library name.
struct SdlCalls {
  decltype(&SDL_InitSubSystem) init_subsystem;
  decltype(&SDL_QuitSubSystem) quit_subsystem;
  decltype(&SDL_Quit) quit;
  decltype(&SDL_VideoDriverName) video_driver_name;
  decltype(&SDL_GetVideoInfo) get_video_info;
  decltype(&SDL_Linked_Version) linked_version;
};

template <typename F>
bool look_up(const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  return f != nullptr;
}

const SdlCalls* sdl() {
  static SdlCalls calls{};
  static const bool loaded = [] {
    if (dlopen("libSDL-1.2.so.0", RTLD_NOW | RTLD_GLOBAL) == nullptr) return false;
    return look_up("SDL_InitSubSystem", calls.init_subsystem) &&
           look_up("SDL_QuitSubSystem", calls.quit_subsystem) && look_up("SDL_Quit", calls.quit) &&
           look_up("SDL_VideoDriverName", calls.video_driver_name) &&
           look_up("SDL_GetVideoInfo", calls.get_video_info) &&
           look_up("SDL_Linked_Version", calls.linked_version);
  }();
  return loaded ? &calls : nullptr;
}

// Xlib's calls for the work area, looked up the same way from its library: the front end
// links no Xlib, so that its commands that open no window do not load it.
struct XCalls {
  decltype(&XOpenDisplay) open_display;
  decltype(&XCloseDisplay) close_display;
  decltype(&XInternAtom) intern_atom;
  decltype(&XGetWindowProperty) get_window_property;
  decltype(&XFree) free;
  decltype(&XCreateWindow) create_window;
  decltype(&XDestroyWindow) destroy_window;
  decltype(&XSendEvent) send_event;
  decltype(&XFlush) flush;
};

const XCalls* xlib() {
  static XCalls calls{};
  static const bool loaded = [] {
    if (dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL) == nullptr) return false;
    return look_up("XOpenDisplay", calls.open_display) &&
           look_up("XCloseDisplay", calls.close_display) &&
           look_up("XInternAtom", calls.intern_atom) &&
           look_up("XGetWindowProperty", calls.get_window_property) &&
           look_up("XFree", calls.free) && look_up("XCreateWindow", calls.create_window) &&
           look_up("XDestroyWindow", calls.destroy_window) &&
           look_up("XSendEvent", calls.send_event) && look_up("XFlush", calls.flush);
  }();
  return loaded ? &calls : nullptr;
}

bool holds_window(const Desktop& d, int factor) {
  return screen_width * factor <= d.width && screen_height * factor <= d.height;
}

// The window and its frame inside the work area.
bool holds(const Desktop& d, int factor) {
  return holds_window(d, factor) && screen_width * factor + d.frame_width <= d.work_width &&
         screen_height * factor + d.frame_height <= d.work_height;
}

// A property of `window` holding 32-bit items of `type` (CARDINAL, ATOM): up to `most`
// of them into `values`; how many.
int read_items(const XCalls& X, Display* x, Window window, const char* name, Atom type, long* values, int most) {
  Atom found = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom atom = X.intern_atom(x, name, True);
  if (atom == None || X.get_window_property(x, window, atom, 0, most, False, type, &found, &format,
                                         &count, &after, &data) != Success)
    return 0;
  int n = 0;
  if (found == type && format == 32)  // Xlib hands 32-bit items as longs
    for (; n < static_cast<int>(count) && n < most; ++n) values[n] = reinterpret_cast<long*>(data)[n];
  if (data != nullptr) X.free(data);
  return n;
}

// Whether the window manager lists `atom` in _NET_SUPPORTED: without a window manager
// there is no frame, and nothing to wait for.
bool supported(const XCalls& X, Display* x, Atom atom) {
  long atoms[1024];
  const int n = read_items(X, x, DefaultRootWindow(x), "_NET_SUPPORTED", XA_ATOM, atoms, 1024);
  return std::find(atoms, atoms + n, static_cast<long>(atom)) != atoms + n;
}

// The frame's left, right, top and bottom as the window manager would put it round a
// new window: asked on a window never mapped, answered on it as _NET_FRAME_EXTENTS. A
// window manager that does not answer within a moment gives none.
bool read_frame(const XCalls& X, Display* x, long extents[4]) {
  const Window root = DefaultRootWindow(x);
  const Atom request = X.intern_atom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
  if (!supported(X, x, request)) return false;
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  const Window probe = X.create_window(x, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWEventMask, &attributes);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = probe;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  X.send_event(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  X.flush(x);
  bool found = false;
  for (int tries = 0; tries < 50 && !found; ++tries) {  // up to a quarter of a second
    found = read_items(X, x, probe, "_NET_FRAME_EXTENTS", XA_CARDINAL, extents, 4) == 4;
    if (!found) usleep(5000);
  }
  X.destroy_window(x, probe);
  X.flush(x);
  return found;
}

// The driver a window would start on, as the kit chooses it: an invisible one's
// "desktop" is made up, so such a driver is not even started. The x11 setting lasts while
// SDL starts and is taken back at once.
bool start_video(const SdlCalls& s) {
  if (!named_drivers_show_windows()) return false;
  const bool choose_x11 = window_asks_for_x11();
  if (choose_x11) setenv("SDL_VIDEODRIVER", "x11", 1);
  const bool started = s.init_subsystem(SDL_INIT_VIDEO) == 0;
  if (choose_x11) unsetenv("SDL_VIDEODRIVER");
  return started;
}

// The work area and frame of the X display `name` as its window manager gives them, into
// `desktop` (whose size is the display's): the whole display and no frame where it
// gives neither.
void read_work_area(const char* name, Desktop& desktop) {
  desktop.work_width = desktop.width, desktop.work_height = desktop.height;
  desktop.frame_width = desktop.frame_height = 0;
  const XCalls* found = name != nullptr ? xlib() : nullptr;
  if (found == nullptr) return;
  const XCalls& X = *found;
  Display* x = X.open_display(name);
  if (x == nullptr) return;
  const Window root = DefaultRootWindow(x);
  long current = 0, area[4 * 32];
  read_items(X, x, root, "_NET_CURRENT_DESKTOP", XA_CARDINAL, &current, 1);
  const int values = read_items(X, x, root, "_NET_WORKAREA", XA_CARDINAL, area, 4 * 32);
  if (current < 0 || 4 * current + 4 > values) current = 0;
  if (values >= 4 * current + 4 && area[4 * current + 2] > 0 && area[4 * current + 3] > 0) {
    desktop.work_width = std::min(desktop.work_width, static_cast<int>(area[4 * current + 2]));
    desktop.work_height = std::min(desktop.work_height, static_cast<int>(area[4 * current + 3]));
  }
  long frame[4];
  if (read_frame(X, x, frame)) {
    desktop.frame_width = static_cast<int>(frame[0] + frame[1]);
    desktop.frame_height = static_cast<int>(frame[2] + frame[3]);
  }
  X.close_display(x);
}

}  // namespace

Desktop query_desktop() {
  Desktop desktop;
  const SdlCalls* s = sdl();
  if (s == nullptr || !start_video(*s)) return desktop;
  char driver[32] = "";
  const bool visible =
      s->video_driver_name(driver, sizeof driver) != nullptr && driver_shows_windows(driver);
  const SDL_VideoInfo* info = s->get_video_info();
  const bool on_x = std::string_view(driver) == "x11";
  if (visible && info != nullptr && info->current_w > 0 && info->current_h > 0)
    desktop.known = true, desktop.width = info->current_w, desktop.height = info->current_h;
  s->quit_subsystem(SDL_INIT_VIDEO);
  s->quit();
  if (desktop.known) read_work_area(on_x ? environment_value("DISPLAY") : nullptr, desktop);
  return desktop;
}

bool version_scales_windows(int major, int minor, int patch) {
  return major > 1 || (major == 1 && (minor > 2 || (minor == 2 && patch >= 50)));
}

bool sdl_scales_windows() {
  const SdlCalls* s = sdl();
  const SDL_version* v = s != nullptr ? s->linked_version() : nullptr;
  return v != nullptr && version_scales_windows(v->major, v->minor, v->patch);
}

std::string size_text(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

int fitting_factor(int width, int height) {
  return std::max(1, std::min(width / screen_width, height / screen_height));
}

int fitting_factor(const Desktop& desktop) {
  int factor = 4;
  while (factor > 1 && !holds(desktop, factor)) --factor;
  return factor;
}

std::string scale_refusal(const Desktop& desktop, int factor) {
  if (!desktop.known || holds(desktop, factor)) return "";
  const int most = fitting_factor(desktop);
  const int width = screen_width * factor, height = screen_height * factor;
  const bool panels = desktop.work_width != desktop.width || desktop.work_height != desktop.height;
  const std::string larger =
      holds_window(desktop, factor)
          ? ", " + size_text(width + desktop.frame_width, height + desktop.frame_height) +
                " with the window manager's frame, larger than the desktop's work area (" +
                size_text(desktop.work_width, desktop.work_height) +
                (panels ? ", the display less its panels)" : ")")
          : ", larger than the display (" + size_text(desktop.width, desktop.height) + ")";
  return "at --scale " + std::to_string(factor) + " the window is " + size_text(width, height) +
         larger + "; " +
         (most > 1 ? "--scale " + std::to_string(most) + " is the largest that fits"
                   : "only the unscaled window fits: leave out --scale");
}
