// The X window's title and the window manager's state of it, through Xlib beside SDL.
#include "presenter/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// What SDL says of its X window; false where the window is not an X one.
bool x11_info(SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11;
}

// The window the window manager manages: sdl12-compat names one window, that one;
// classic SDL draws in a child of it, its wmwindow.
Window managed_window(const SDL_SysWMinfo& info) {
  return info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
}
#endif

}  // namespace

std::string latin1_of(const std::string& utf8) {
  std::string latin1;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      latin1 += static_cast<char>(c);
      continue;
    }
    const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    if (c >= 0xc2 && c <= 0xc3 && i + 1 < utf8.size())  // U+0080 to U+00FF
      latin1 += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3f));
    else
      latin1 += '-';
    i += length - 1;
  }
  return latin1;
}

// The title of an X window, written here rather than through SDL: in UTF-8 as it stands
// in _NET_WM_NAME, which window managers read (all of today's), and as the Latin-1
// caption in WM_NAME and WM_ICON_NAME for the others. SDL would first set _NET_WM_NAME
// from the Latin-1 caption, "-" for each character it lacks, and a window manager or
// panel that read it before it was written again showed the dashes. False where the
// window is not an X one.
bool name_x_window(const std::string& title, const std::string& caption) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (!x11_info(info)) return false;
  Display* display = info.info.x11.display;
  info.info.x11.lock_func();
  const auto write = [&](const char* property, Atom type, const std::string& text) {
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, property, False), type,
                    8, PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  };
  write("_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), title);
  write("WM_NAME", XA_STRING, caption);  // STRING is Latin-1
  write("WM_ICON_NAME", XA_STRING, caption);
  XFlush(display);
  info.info.x11.unlock_func();
  return true;
#else
  (void)title;
  (void)caption;
  return false;
#endif
}

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Whether `window`'s _NET_WM_STATE holds `full`.
bool holds_state(Display* display, Window window, Atom state, Atom full) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) != Success || data == nullptr)
    return false;
  const long* atoms = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit items as longs
  const bool held = format == 32 && std::find(atoms, atoms + count, static_cast<long>(full)) != atoms + count;
  XFree(data);
  return held;
}

// The request a pager sends to take `full` out of the window's _NET_WM_STATE.
void ask_to_drop_state(Display* display, Window window, Atom state, Atom full) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = state;
  e.xclient.format = 32;
  e.xclient.data.l[0] = 0;  // _NET_WM_STATE_REMOVE
  e.xclient.data.l[1] = static_cast<long>(full);
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(display);
}
#endif

}  // namespace

bool window_manager_full_screen(bool leave) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (!x11_info(info)) return false;
  Display* display = info.info.x11.display;
  const Window window = managed_window(info);
  info.info.x11.lock_func();
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  const bool held = holds_state(display, window, state, full);
  if (held && leave) ask_to_drop_state(display, window, state, full);
  info.info.x11.unlock_func();
  return held;
#else
  (void)leave;
  return false;
#endif
}

bool managed_window_size(int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (!x11_info(info)) return false;
  const Window window = managed_window(info);
  info.info.x11.lock_func();
  XWindowAttributes a;
  const bool known = XGetWindowAttributes(info.info.x11.display, window, &a) != 0;
  if (known) width = a.width, height = a.height;
  info.info.x11.unlock_func();
  return known;
#else
  (void)width;
  (void)height;
  return false;
#endif
}
