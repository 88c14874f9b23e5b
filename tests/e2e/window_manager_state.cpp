// The _NET_WM_STATE requests a pager or a shortcut sends to the window manager, and the
// state it holds.
#include "tests/e2e/window_manager_state.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <unistd.h>

namespace {

// These are the action codes the _NET_WM_STATE protocol defines; they travel unchanged in
// data.l[0], so their values are fixed.
constexpr long remove_state = 0, add_state = 1, toggle_state = 2;

// The message goes to the root window under the substructure masks, where a window manager
// listens, and names the window it concerns. It only asks: the property changes when the window
// manager acts.
void ask_for_state(Display* display, Window window, long action,
                   const char* state = "_NET_WM_STATE_FULLSCREEN") {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = action;
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, state, False));
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  // Sends the request out now; left in Xlib's buffer, it could wait through toggle_full_screen's
  // sleeps and lose its spacing.
  XFlush(display);
}

// Reads at most 64 atoms of the property. A window without it yields no data or a format of 0, and
// so counts as not holding the state.
bool holds_state(Display* display, Window window, const char* state) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) != Success ||
      data == nullptr)
    return false;
  const Atom wanted = XInternAtom(display, state, False);
  const long* atoms = reinterpret_cast<const long*>(data);  // 32-bit items come as longs
  const bool held = format == 32 && std::find(atoms, atoms + count, static_cast<long>(wanted)) != atoms + count;
  XFree(data);
  return held;
}

}  // namespace

void ask_for_full_screen(Display* display, Window window, bool on) {
  ask_for_state(display, window, on ? add_state : remove_state);
}

void toggle_full_screen(Display* display, Window window, int count, int gap_ms) {
  for (int i = 0; i < count; ++i) {
    // Sleeps only between requests: a count of 3 with a gap of 50 takes two sleeps, 100 ms in all.
    if (i > 0) usleep(static_cast<useconds_t>(gap_ms) * 1000);
    ask_for_state(display, window, toggle_state);
  }
}

bool held_full_screen(Display* display, Window window) {
  return holds_state(display, window, "_NET_WM_STATE_FULLSCREEN");
}

// The state is left turned round, so a second call turns it back.
bool window_manager_caught_up(Display* display, Window window) {
  constexpr const char* above = "_NET_WM_STATE_ABOVE";
  const bool was = holds_state(display, window, above);
  ask_for_state(display, window, was ? remove_state : add_state, above);
  for (int look = 0; look < 600; ++look) {  // six seconds: only a hang lasts that long
    if (holds_state(display, window, above) != was) return true;
    usleep(10000);
  }
  return false;
}

std::string window_standing(Display* display, Window window) {
  if (!window_manager_caught_up(display, window)) return "";
  XWindowAttributes a{};
  // Size and state come from separate requests, so a change under way can fall between them.
  XGetWindowAttributes(display, window, &a);
  return std::string(held_full_screen(display, window) ? "full screen " : "a window ") +
         std::to_string(a.width) + "x" + std::to_string(a.height);
}
