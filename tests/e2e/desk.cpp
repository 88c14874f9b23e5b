/*
 * Plays the parts of a desktop that sit around a window under test, each as plain Xlib requests on
 * a display the caller has opened. Key presses go in as key codes through XTest, and the NumLock
 * switch is built on them: it reads the server's lock state, presses the key and polls that state
 * until it follows. The icon reader and the dock speak to the window manager's side through the
 * _NET_WM properties.
 */
#include "tests/e2e/desk.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

bool press_key_code(Display* display, const char* keysym_name) {
  // A name Xlib does not know gives NoSymbol, and a symbol on no key gives code 0; both return
  // false before any event is sent.
  const KeySym symbol = XStringToKeysym(keysym_name);
  const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
  if (code == 0) return false;
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  // Waits until the server has processed both events, so a caller's next request comes after the
  // key press.
  XSync(display, False);
  return true;
}

bool num_lock_on(Display* display) {
  XkbStateRec state;
  if (XkbGetState(display, XkbUseCoreKbd, &state) != Success) return false;
  // NumLock has no fixed modifier bit, so the keyboard's own map is asked; a mask of 0, no such
  // modifier, counts as off.
  const unsigned mask = XkbKeysymToModifiers(display, XK_Num_Lock);
  return mask != 0 && (state.locked_mods & mask) != 0;
}

bool set_num_lock(Display* display, bool on) {
  // The key toggles, so pressing it when the state is already right would turn it wrong.
  if (num_lock_on(display) == on) return true;
  if (!press_key_code(display, "Num_Lock")) return false;
  for (int tries = 0; tries < 200; ++tries) {  // the server's own state: a second at most
    if (num_lock_on(display) == on) return true;
    usleep(5000);
  }
  return false;
}

bool read_window_icon(Display* display, Window window, RgbImage& icon) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom name = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, window, name, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success)
    return false;
  // Xlib hands 32-bit items as longs: width, height, then ARGB pixels row by row.
  const long* items = reinterpret_cast<const long*>(data);
  // The order matters: the two sizes are read only once two 32-bit items are known to be there. A
  // 16 by 16 icon needs 2 + 256 = 258 items.
  const bool whole = data != nullptr && format == 32 && count >= 2 &&
                     count >= 2 + static_cast<unsigned long>(items[0] * items[1]);
  if (whole) {
    icon.width = static_cast<int>(items[0]), icon.height = static_cast<int>(items[1]);
    icon.rgb.clear();
    // The shifts drop alpha: 0xFF336699 is stored as 0x33, 0x66, 0x99.
    for (long i = 0; i < items[0] * items[1]; ++i)
      for (int shift : {16, 8, 0}) icon.rgb.push_back(static_cast<std::uint8_t>(items[2 + i] >> shift));
  }
  if (data != nullptr) XFree(data);
  return whole;
}

Window map_dock_window(Display* display, int height) {
  const int screen = DefaultScreen(display);
  const int width = DisplayWidth(display, screen), bottom = DisplayHeight(display, screen);
  const Window dock = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, bottom - height,
                                          width, height, 0, 0, 0);
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom dock_type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(display, dock, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dock_type), 1);
  // left, right, top, bottom; then each side's extent along it.
  const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  // With height 40 on a screen 1280 wide, this reserves 40 rows at the bottom, from x 0 to 1279.
  // Both struts are set before the window is mapped, so a window manager finds them when it first
  // handles it.
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
  // The older property takes just the first four numbers of the same array.
  XChangeProperty(display, dock, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
  XMapWindow(display, dock);
  XSync(display, False);
  return dock;
}
