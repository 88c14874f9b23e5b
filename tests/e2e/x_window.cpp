// The Xlib side of the end-to-end tests.
#include "tests/e2e/x_window.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A window that vanishes between two requests is an ordinary event here, not a reason
// to end the test process, which is what Xlib's default handler does.
int note_error(Display*, XErrorEvent*) { return 0; }

// Xlib cannot go on once a connection is lost, so the handler ends the process itself. _Exit skips
// exit handlers and static destructors, which might otherwise make requests on the dead display.
int fail_connection(Display*) {
  std::fprintf(stderr, "end-to-end test: lost the connection to its X server\n");
  std::_Exit(1);
}

// A window that has vanished makes XQueryTree return 0, and the caller then gets an empty list,
// the same as for a window without children.
std::vector<Window> children_of(Display* display, Window window) {
  Window root_return = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, window, &root_return, &parent, &children, &count) != 0) {
    // The array is Xlib's, so its contents are copied before XFree releases it.
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

// The root's children and theirs, a few levels down: a window manager reparents each
// application window into a frame of its own (openbox one or two levels deep).
std::vector<Window> windows_below_root(Display* display) {
  std::vector<Window> windows = children_of(display, DefaultRootWindow(display));
  // The list doubles as the queue of a breadth-first walk: [level_begin, level_end) is the level
  // found last, and its children are appended behind it. With two windows under the root and one
  // child in each, the first pass reads 0 to 2 and the next 2 to 4. Three passes reach four levels
  // below the root.
  std::size_t level_begin = 0;
  for (int level = 1; level < 4; ++level) {
    // The end is fixed before the loop appends, so children found in this pass wait for the next
    // one.
    const std::size_t level_end = windows.size();
    for (std::size_t i = level_begin; i < level_end; ++i)
      for (Window child : children_of(display, windows[i])) windows.push_back(child);
    level_begin = level_end;
  }
  return windows;
}

// Returns the property's bytes as they are stored, without converting the encoding. A missing
// property, a vanished window and a property not made of 8-bit items all give an empty string.
std::string text_property(Display* display, Window window, const char* name) {
  const Atom property = XInternAtom(display, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length is counted in 32-bit units, so 1024 reads at most 4096 bytes and longer text is cut
  // there. AnyPropertyType is needed because titles come in more than one text type.
  if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                         &format, &items, &left, &data) == Success &&
      data != nullptr && format == 8)
    text.assign(reinterpret_cast<const char*>(data), items);
  if (data != nullptr) XFree(data);
  return text;
}

// Reads a property holding one window id, or gives 0, which is no window's id, when it is absent,
// of another type or unreadable.
Window window_property(Display* display, Window window, const char* name) {
  const Atom property = XInternAtom(display, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  Window value = 0;
  // Xlib hands over 32-bit items as an array of unsigned long, even where a long has 64 bits, so
  // the data is read through that type and not as a 32-bit integer.
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                         &items, &left, &data) == Success &&
      data != nullptr && format == 32 && items == 1)
    value = *reinterpret_cast<unsigned long*>(data);
  if (data != nullptr) XFree(data);
  return value;
}

// Relies on the _NET_WM_PID that a client sets on its own window; a window without that property
// belongs to no process as far as this search can tell.
bool owned_by(Display* display, Window window, pid_t pid) {
  const Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  const bool read = XGetWindowProperty(display, window, net_wm_pid, 0, 1, False,
                                       XA_CARDINAL, &type, &format, &items, &left,
                                       &data) == Success;
  const bool same = read && data != nullptr && format == 32 && items == 1 &&
                    static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
  if (data != nullptr) XFree(data);
  return same;
}

// IsViewable needs the window and all its ancestors to be mapped, so a mapped window inside an
// unmapped frame does not count. A vanished window gives false.
bool viewable(Display* display, Window window) {
  XWindowAttributes a;
  return XGetWindowAttributes(display, window, &a) != 0 && a.map_state == IsViewable;
}

// The position of a colour channel in a pixel, for 8-bit channels.
int channel_shift(unsigned long mask) {
  // A mask of 0xff0000 is shifted 16 times down to 0xff and gives 16. A five-bit mask such as
  // 0xf800 ends as 0x1f and gives -1, as does an empty mask.
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
  return mask == 0xff ? shift : -1;
}

}  // namespace

// The handlers hold for the whole process and are set before connecting, so they also cover the
// first requests. The result is null if the display cannot be opened.
Display* open_x_display(const std::string& name) {
  XSetErrorHandler(note_error);
  XSetIOErrorHandler(fail_connection);
  return XOpenDisplay(name.c_str());
}

void close_x_display(Display* display) { XCloseDisplay(display); }

// EWMH: the root names a check window, which names itself, once the manager runs.
bool window_manager_running(Display* display) {
  const Window check = window_property(display, DefaultRootWindow(display),
                                       "_NET_SUPPORTING_WM_CHECK");
  // The second read guards against a property left on the root by a manager that has ended: its
  // check window is gone, so reading from it gives 0 and not the same id.
  return check != 0 && window_property(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

Window map_probe_window(Display* display) {
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10,
                                           0, 0, 0);
  XMapWindow(display, probe);
  // The sync waits until the server has handled the requests, not until a window manager has
  // reacted; whether the probe has been framed is for in_a_frame to find out.
  XSync(display, False);
  return probe;
}

bool in_a_frame(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
  if (children != nullptr) XFree(children);
  // An unframed top-level window is a direct child of the root; reparenting puts another window
  // between them.
  return parent != root;
}

void destroy_window(Display* display, Window window) {
  XDestroyWindow(display, window);
  XSync(display, False);
}

// Shallower windows are tried first. The viewable test passes over windows the process has created
// but not shown.
Window find_window_of(Display* display, pid_t pid) {
  for (Window w : windows_below_root(display))
    if (owned_by(display, w, pid) && viewable(display, w)) return w;
  return 0;
}

// Looks for the id in the tree, so an unmapped window still exists here, while one nested deeper
// than the walk goes is not found.
bool window_exists(Display* display, Window window) {
  for (Window w : windows_below_root(display))
    if (w == window) return true;
  return false;
}

WindowTitle window_title(Display* display, Window window) {
  return {text_property(display, window, "WM_NAME"),
          text_property(display, window, "_NET_WM_NAME")};
}

void window_size(Display* display, Window window, int& width, int& height) {
  XWindowAttributes a;
  // Zeroed first, so that a window that has vanished reports 0 by 0.
  width = height = 0;
  if (XGetWindowAttributes(display, window, &a) != 0) width = a.width, height = a.height;
}

void focus_window(Display* display, Window window) {
  // The server refuses focus to a window that is not viewable, and note_error swallows that error,
  // so callers should wait until the window is shown.
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  XSync(display, False);
}

// Down from the root through the window under the pointer at each level (a window
// manager's frame, then the window in it) until the window is met or none is left.
bool pointer_over(Display* display, Window window) {
  Window at = DefaultRootWindow(display);
  while (at != 0 && at != window) {
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display, at, &root, &child, &root_x, &root_y, &x, &y, &buttons) == 0)
      return false;
    // The child is 0 when the pointer is over none of this window's children, which ends the loop.
    // Where siblings overlap it is the topmost one, so a window covered at the pointer is not
    // reported.
    at = child;
  }
  return at == window;
}

bool accepts_close_requests(Display* display, Window window) {
  Atom* protocols = nullptr;
  int count = 0;
  bool found = false;
  if (XGetWMProtocols(display, window, &protocols, &count) != 0) {
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (int i = 0; i < count; ++i) found = found || protocols[i] == delete_window;
    XFree(protocols);
  }
  return found;
}

// Sends the message a window manager sends when its close button is used. It asks the program to
// close and does not wait for it to do so.
void request_close(Display* display, Window window) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, whatever events
  // it has selected.
  XSendEvent(display, window, False, NoEventMask, &e);
  XSync(display, False);
}

void cover_and_uncover(Display* display, Window window) {
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  XSetWindowAttributes a = {};
  // Keeps the window manager from framing or placing the cover, so it appears at the position
  // given.
  a.override_redirect = True;
  a.background_pixel = BlackPixel(display, DefaultScreen(display));
  const Window cover = XCreateWindow(display, DefaultRootWindow(display), x + 100, y + 100, 500,
                                     400, 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(display, cover);
  XSync(display, False);
  // Each sync is one round trip to the server, so the wait is bounded by 1000 trips and not by a
  // clock.
  for (int tries = 0; tries < 1000 && !viewable(display, cover); ++tries) XSync(display, False);
  // Removing the cover reveals the area again, which makes the server ask the program to redraw it
  // unless it kept the contents.
  XDestroyWindow(display, cover);
  XSync(display, False);
}

// On failure the image is left as it was: its fields are written only after the window has been
// captured and its pixel layout accepted.
bool read_window(Display* display, Window window, RgbImage& image) {
  XWindowAttributes a;
  // XGetImage fails on a window that is not viewable, so this is checked first; a window that
  // vanishes in between gives a null image below.
  if (XGetWindowAttributes(display, window, &a) == 0 || a.map_state != IsViewable) return false;
  XImage* x = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                        static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (x == nullptr) return false;
  const int r = channel_shift(x->red_mask), g = channel_shift(x->green_mask),
            b = channel_shift(x->blue_mask);
  const bool readable = r >= 0 && g >= 0 && b >= 0;
  if (readable) {
    image.width = a.width;
    image.height = a.height;
    // The cast comes first so that the product is computed in size_t. An 800x600 window needs
    // 1,440,000 bytes, three a pixel with no padding between rows.
    image.rgb.resize(static_cast<std::size_t>(a.width) * a.height * 3);
    std::uint8_t* out = image.rgb.data();
    for (int y = 0; y < a.height; ++y)
      for (int col = 0; col < a.width; ++col, out += 3) {
        // XGetPixel hides the image's byte order and row padding. For p = 0x123456 with shifts 16,
        // 8 and 0, narrowing to eight bits leaves 0x12, 0x34 and 0x56.
        const unsigned long p = XGetPixel(x, col, y);
        out[0] = static_cast<std::uint8_t>(p >> r);
        out[1] = static_cast<std::uint8_t>(p >> g);
        out[2] = static_cast<std::uint8_t>(p >> b);
      }
  }
  XDestroyImage(x);
  return readable;
}
