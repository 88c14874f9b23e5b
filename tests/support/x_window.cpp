// The Xlib side of the end-to-end tests and the bench.
#include "tests/support/x_window.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

int errors_noted = 0;

// A window that vanishes between two requests is an ordinary event here, not a reason
// to end the process, which is what Xlib's default handler does.
int note_error(Display*, XErrorEvent*) {
  ++errors_noted;
  return 0;
}

int fail_connection(Display*) {
  std::fprintf(stderr, "lost the connection to the private X server\n");
  std::_Exit(1);
}

std::vector<Window> children_of(Display* display, Window window) {
  Window root_return = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  std::vector<Window> windows;
  if (XQueryTree(display, window, &root_return, &parent, &children, &count) != 0) {
    windows.assign(children, children + count);
    XFree(children);
  }
  return windows;
}

// The root's children and theirs, a few levels down: a window manager reparents each
// application window into a frame of its own (openbox one or two levels deep).
std::vector<Window> windows_below_root(Display* display) {
  std::vector<Window> windows = children_of(display, DefaultRootWindow(display));
  std::size_t level_begin = 0;
  for (int level = 1; level < 4; ++level) {
    const std::size_t level_end = windows.size();
    for (std::size_t i = level_begin; i < level_end; ++i)
      for (Window child : children_of(display, windows[i])) windows.push_back(child);
    level_begin = level_end;
  }
  return windows;
}

std::string text_property(Display* display, Window window, const char* name) {
  const Atom property = XInternAtom(display, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                         &format, &items, &left, &data) == Success &&
      data != nullptr && format == 8)
    text.assign(reinterpret_cast<const char*>(data), items);
  if (data != nullptr) XFree(data);
  return text;
}

Window window_property(Display* display, Window window, const char* name) {
  const Atom property = XInternAtom(display, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  Window value = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format,
                         &items, &left, &data) == Success &&
      data != nullptr && format == 32 && items == 1)
    value = *reinterpret_cast<unsigned long*>(data);
  if (data != nullptr) XFree(data);
  return value;
}

// Owned by `pid`, or by any process for 0.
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
                    (pid == 0 || static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid);
  if (data != nullptr) XFree(data);
  return same;
}

// The position of a colour channel in a pixel, for 8-bit channels.
int channel_shift(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
  return mask == 0xff ? shift : -1;
}

// A shared-memory image the server fills directly. The image keeps the address of its
// segment's description, so neither moves.
struct SharedImage {
  XImage* image = nullptr;
  XShmSegmentInfo segment{};
};

// Where a display's windows are read into: a shared-memory image for each of the last
// two sizes read (the bench polls a row of a window, then the whole); else the last
// XGetImage; and the pixels as 0xRRGGBB words, where the server's format
// is another.
struct ReadBuffer {
  Display* display = nullptr;
  bool shared_memory = false;  // while the server takes it
  std::vector<std::unique_ptr<SharedImage>> shared;
  XImage* fetched = nullptr;
  std::vector<std::uint32_t> converted;
};
constexpr std::size_t most_shared_images = 2;
std::vector<std::unique_ptr<ReadBuffer>> read_buffers;  // one for each display read

ReadBuffer& read_buffer_of(Display* display) {
  for (const auto& buffer : read_buffers)
    if (buffer->display == display) return *buffer;
  ReadBuffer& buffer = *read_buffers.emplace_back(std::make_unique<ReadBuffer>());
  buffer.display = display;
  buffer.shared_memory = XShmQueryExtension(display) == True;
  return buffer;
}

void release_shared(Display* display, SharedImage& shared) {
  XShmDetach(display, &shared.segment);
  XSync(display, False);
  XDestroyImage(shared.image);  // the structure only: the pixels are the segment's
  shmdt(shared.segment.shmaddr);
}

void release_all_shared(ReadBuffer& buffer) {
  for (const auto& shared : buffer.shared) release_shared(buffer.display, *shared);
  buffer.shared.clear();
}

void release_fetched(ReadBuffer& buffer) {
  if (buffer.fetched != nullptr) XDestroyImage(buffer.fetched);
  buffer.fetched = nullptr;
}

// The shared-memory image of `width` × `height` for a window of these attributes, or
// nullptr (and shared memory no more tried on this display) when the server or the
// system refuses one.
XImage* shared_image_for(ReadBuffer& buffer, const XWindowAttributes& a, int width, int height) {
  for (const auto& shared : buffer.shared)
    if (shared->image->width == width && shared->image->height == height &&
        shared->image->depth == a.depth)
      return shared->image;
  if (buffer.shared.size() == most_shared_images) {
    release_shared(buffer.display, *buffer.shared.front());
    buffer.shared.erase(buffer.shared.begin());
  }
  auto made = std::make_unique<SharedImage>();
  XShmSegmentInfo& segment = made->segment;
  XImage* image = XShmCreateImage(buffer.display, a.visual, static_cast<unsigned>(a.depth),
                                  ZPixmap, nullptr, &segment, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height));
  if (image == nullptr) {
    buffer.shared_memory = false;
    return nullptr;
  }
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
                         IPC_CREAT | 0600);
  void* memory = segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment.shmid, nullptr, 0);
  bool attached = memory != reinterpret_cast<void*>(-1);
  if (attached) {
    segment.shmaddr = image->data = static_cast<char*>(memory);
    segment.readOnly = False;
    const int errors = errors_noted;
    attached = XShmAttach(buffer.display, &segment) != 0;
    XSync(buffer.display, False);
    attached = attached && errors_noted == errors;
  }
  // Gone once both sides let go of it, however the test ends.
  if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
  if (!attached) {
    XDestroyImage(image);
    if (memory != reinterpret_cast<void*>(-1)) shmdt(memory);
    buffer.shared_memory = false;
    return nullptr;
  }
  made->image = image;
  buffer.shared.push_back(std::move(made));
  return image;
}

// The image's pixels as 0xRRGGBB words: in place in the usual format (32 bits a pixel,
// 8 a channel, in the host's order), converted into the buffer otherwise.
bool pixels_of(XImage* image, ReadBuffer& buffer, WindowPixels& pixels) {
  const int r = channel_shift(image->red_mask), g = channel_shift(image->green_mask),
            b = channel_shift(image->blue_mask);
  if (r < 0 || g < 0 || b < 0) return false;
  pixels.width = image->width;
  pixels.height = image->height;
  const int host_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  if (image->bits_per_pixel == 32 && image->byte_order == host_order && r == 16 && g == 8 &&
      b == 0 && image->bytes_per_line % 4 == 0) {
    pixels.top = reinterpret_cast<const std::uint32_t*>(image->data);
    pixels.stride = static_cast<std::size_t>(image->bytes_per_line) / 4;
    return true;
  }
  buffer.converted.resize(static_cast<std::size_t>(image->width) * image->height);
  std::uint32_t* out = buffer.converted.data();
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      *out++ = static_cast<std::uint32_t>((p >> r & 0xff) << 16 | (p >> g & 0xff) << 8 | (p >> b & 0xff));
    }
  pixels.top = buffer.converted.data();
  pixels.stride = static_cast<std::size_t>(image->width);
  return true;
}

}  // namespace

Display* open_x_display(const std::string& name) {
  XSetErrorHandler(note_error);
  XSetIOErrorHandler(fail_connection);
  return XOpenDisplay(name.c_str());
}

void close_x_display(Display* display) {
  std::erase_if(read_buffers, [&](const std::unique_ptr<ReadBuffer>& buffer) {
    if (buffer->display != display) return false;
    release_fetched(*buffer);
    release_all_shared(*buffer);
    return true;
  });
  XCloseDisplay(display);
}

// EWMH: the root names a check window, which names itself, once the manager runs.
bool window_manager_running(Display* display) {
  const Window check = window_property(display, DefaultRootWindow(display),
                                       "_NET_SUPPORTING_WM_CHECK");
  return check != 0 && window_property(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

Window map_probe_window(Display* display) {
  const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10,
                                           0, 0, 0);
  XMapWindow(display, probe);
  XSync(display, False);
  return probe;
}

bool in_a_frame(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
  if (children != nullptr) XFree(children);
  return parent != root;
}

void destroy_window(Display* display, Window window) {
  XDestroyWindow(display, window);
  XSync(display, False);
}

Window find_window_of(Display* display, pid_t pid) {
  for (Window w : windows_below_root(display))
    if (owned_by(display, w, pid) && window_viewable(display, w)) return w;
  return 0;
}

bool window_viewable(Display* display, Window window) {
  XWindowAttributes a;
  return XGetWindowAttributes(display, window, &a) != 0 && a.map_state == IsViewable;
}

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
  width = height = 0;
  if (XGetWindowAttributes(display, window, &a) != 0) width = a.width, height = a.height;
}

void focus_window(Display* display, Window window) {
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

void request_close(Display* display, Window window) {
  XEvent e = {};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &e);
  XSync(display, False);
}

void cover_and_uncover(Display* display, Window window) {
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  XSetWindowAttributes a = {};
  a.override_redirect = True;
  a.background_pixel = BlackPixel(display, DefaultScreen(display));
  const Window cover = XCreateWindow(display, DefaultRootWindow(display), x + 100, y + 100, 500,
                                     400, 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(display, cover);
  XSync(display, False);
  for (int tries = 0; tries < 1000 && !window_viewable(display, cover); ++tries) XSync(display, False);
  XDestroyWindow(display, cover);
  XSync(display, False);
}

namespace {

// The part of a window of these attributes.
bool read_area(Display* display, Window window, const XWindowAttributes& a, int x, int y,
               int width, int height, WindowPixels& pixels) {
  if (a.map_state != IsViewable || width <= 0 || height <= 0 || x < 0 || y < 0 ||
      x + width > a.width || y + height > a.height)
    return false;
  ReadBuffer& buffer = read_buffer_of(display);
  release_fetched(buffer);
  XImage* image = buffer.shared_memory ? shared_image_for(buffer, a, width, height) : nullptr;
  if (image != nullptr) {
    if (XShmGetImage(display, window, image, x, y, AllPlanes) == 0) return false;
  } else {
    image = buffer.fetched = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
  }
  return pixels_of(image, buffer, pixels);
}

}  // namespace

bool read_window_pixels(Display* display, Window window, WindowPixels& pixels) {
  XWindowAttributes a;
  return XGetWindowAttributes(display, window, &a) != 0 &&
         read_area(display, window, a, 0, 0, a.width, a.height, pixels);
}

bool read_window_area(Display* display, Window window, int x, int y, int width, int height,
                      WindowPixels& pixels) {
  XWindowAttributes a;
  return XGetWindowAttributes(display, window, &a) != 0 &&
         read_area(display, window, a, x, y, width, height, pixels);
}

bool read_window(Display* display, Window window, RgbImage& image) {
  WindowPixels pixels;
  if (!read_window_pixels(display, window, pixels)) return false;
  image.width = pixels.width;
  image.height = pixels.height;
  image.rgb.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
  std::uint8_t* out = image.rgb.data();
  for (int y = 0; y < pixels.height; ++y) {
    const std::uint32_t* row = pixels.top + static_cast<std::size_t>(y) * pixels.stride;
    for (int x = 0; x < pixels.width; ++x, out += 3) {
      out[0] = static_cast<std::uint8_t>(row[x] >> 16);
      out[1] = static_cast<std::uint8_t>(row[x] >> 8);
      out[2] = static_cast<std::uint8_t>(row[x]);
    }
  }
  return true;
}

// `page` as the window's words hold its pixels, 0xRRGGBB, into `words`.
void page_words(const RgbImage& page, std::vector<std::uint32_t>& words) {
  words.resize(static_cast<std::size_t>(page.width) * page.height);
  const std::uint8_t* p = page.rgb.data();
  for (std::size_t i = 0; i < words.size(); ++i, p += 3)
    words[i] = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

// Whether the window shows the page whose words are `page` at `scale`: each scale ×
// scale block of it one colour, the page's pixel's. Compared in place, a row at a time,
// against the page's row enlarged: the tests ask many times a second, and almost
// always of a window that does.
bool shows_page(const WindowPixels& window, int scale, std::span<const std::uint32_t> page,
                int page_width, int page_height) {
  if (window.width / scale != page_width || window.height / scale != page_height) return false;
  const int width = page_width * scale;
  std::vector<std::uint32_t> enlarged(scale == 1 ? 0 : width);
  for (int y = 0; y < page_height * scale; ++y) {
    const std::uint32_t* row = window.top + static_cast<std::size_t>(y) * window.stride;
    const std::uint32_t* want = page.data() + static_cast<std::size_t>(y / scale) * page_width;
    if (scale != 1) {
      if (y % scale == 0)
        for (int x = 0; x < width; ++x) enlarged[x] = want[x / scale];
      want = enlarged.data();
    }
    std::uint32_t differ = 0;
    for (int x = 0; x < width; ++x) differ |= (row[x] & 0xffffff) ^ want[x];
    if (differ != 0) return false;
  }
  return true;
}

// Each scale × scale block must be one colour; its top left pixel stands for it. Row by
// row of blocks, the first odd one is the leftmost whatever its row of pixels.
std::string scale_down(const WindowPixels& window, int scale, RgbImage& page) {
  page.width = window.width / scale;
  page.height = window.height / scale;
  page.rgb.resize(static_cast<std::size_t>(page.width) * page.height * 3);
  std::string first_odd_block;
  std::uint8_t* out = page.rgb.data();
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x, out += 3) {
      const std::uint32_t colour = window.at(x * scale, y * scale);
      out[0] = static_cast<std::uint8_t>(colour >> 16);
      out[1] = static_cast<std::uint8_t>(colour >> 8);
      out[2] = static_cast<std::uint8_t>(colour);
    }
    if (scale == 1 || !first_odd_block.empty()) continue;
    int odd = page.width;
    for (int dy = 0; dy < scale; ++dy)
      for (int x = 0; x < odd * scale; ++x)
        if (window.at(x, y * scale + dy) != window.at(x - x % scale, y * scale)) {
          odd = x / scale;
          break;
        }
    if (odd < page.width)
      first_odd_block = "the block of pixel (" + std::to_string(odd) + ", " + std::to_string(y) +
                        ") is not one colour";
  }
  return first_odd_block;
}
