// The presenter's window on SDL 1.2: the picture painted into an 800 × 600 canvas of
// the window's pixel format, the key card drawn on that canvas, and the canvas copied
// to the window at a whole factor by our own nearest-neighbour loop, so every pixel of
// a page is a sharp square whatever SDL's own scaling would do. A window at the pages'
// own size with no card has the picture painted into it straight.
#include "presenter/viewer.h"

#include "kit/desktop.h"
#include "kit/event_wait.h"
#include "kit/font_file.h"
#include "kit/window_video.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>
#include <X11/Xatom.h>


#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

SDL_Surface* video = nullptr;   // the window's surface
SDL_Surface* canvas = nullptr;  // the picture (and the card) at 800 × 600, over canvas_memory
// The canvas's pixels, the viewer's own while it runs, each video mode's canvas over the
// same: never cleared, so that a window that shows pages without the canvas never
// touches it.
std::array<Uint32, screen_width * screen_height> canvas_memory;
TTF_Font* card_font = nullptr;
bool card_font_tried = false;
TTF_Font* caption_font = nullptr;  // at the size the caption's margin takes
int caption_font_size = 0;
int window_scale = 1;
int desktop_width = 0, desktop_height = 0;
bool full_screen = false;
std::string window_title;
ViewerFrame shown;

constexpr const char* window_class = "graphsheets";
constexpr int card_point_size = 17;
constexpr int card_padding = 18;
constexpr int card_column_gap = 24;
constexpr SDL_Color card_ink = {0, 0, 0, 0};
constexpr SDL_Color card_paper = {255, 250, 225, 0};
constexpr std::uint32_t card_edge_rgb = 0x404040;

Uint32 map_rgb(const SDL_Surface* surface, std::uint32_t rgb) {
  return SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                    static_cast<Uint8>(rgb));
}

Uint32* row_of(SDL_Surface* surface, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

void lock(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
}

void unlock(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void fill_rect(SDL_Surface* surface, int x, int y, int w, int h, Uint32 colour) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                static_cast<Uint16>(h)};
  SDL_FillRect(surface, &r, colour);
}

// Where no window can be seen the presenter would wait for ever: each case says so.
bool start_video(const Windowless& windowless, std::string& error) {
  // The window is drawn at its size here; sdl12-compat must not enlarge it again.
  unsetenv("SDL12COMPAT_WINDOW_SCALING");
  // The suite's class, which the menu entry's StartupWMClass names, so that a dock puts
  // the window under the suite's entry and icon (SDL would name it for the executable).
  setenv("SDL_VIDEO_X11_WMCLASS", window_class, 1);
  char said[4096], why[1600];
  const WindowVideo video = start_window_video_held(said, sizeof said);
  switch (video) {
    case WindowVideo::started:
      std::fputs(said, stderr);
      return true;
    case WindowVideo::no_display:
      error = "no display (DISPLAY is not set); run it on a desktop, or " + windowless.no_display;
      return false;
    case WindowVideo::cannot_connect:
    case WindowVideo::invisible_only:
      break;
  }
  // Named as the programs name it, so that a mistyped DISPLAY shows, with what Xlib said.
  describe_video_failure(video, said, why, sizeof why);
  const char* remedy = !named_drivers_show_windows()           ? "; unset it to run on the desktop"
                       : video == WindowVideo::cannot_connect ? "; check DISPLAY"
                                                              : "; run it on a desktop";
  error = std::string(why) + remedy + ", or " + windowless.elsewhere;
  return false;
}

// SDL 1.2 takes a caption in Latin-1: the title with each character it lacks as "-".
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
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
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

// Whether the window manager holds the window full screen on its own (a desktop's
// shortcut, not SDL's full screen); with `leave`, asked to let it go.
bool window_manager_full_screen(bool leave) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  // sdl12-compat names one window, the one the window manager manages; classic SDL
  // draws in a child of that, its wmwindow.
  const Window window = info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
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

// Through SDL before the window opens, which names the window it opens so, and where
// the window is not an X one.
void apply_title() {
  const std::string caption = latin1_of(window_title);
  if (video == nullptr || !name_x_window(window_title, caption))
    SDL_WM_SetCaption(caption.c_str(), caption.c_str());
}

// A new video mode may come in another format: the canvas follows it.
bool make_canvas() {
  if (canvas != nullptr) SDL_FreeSurface(canvas);
  const SDL_PixelFormat* f = video->format;
  canvas = SDL_CreateRGBSurfaceFrom(canvas_memory.data(), screen_width, screen_height, 32,
                                    screen_width * 4, f->Rmask, f->Gmask, f->Bmask, 0);
  return canvas != nullptr;
}

// A window the window manager may resize, or make full screen on its own: it then
// shows the page as full screen does.
constexpr Uint32 window_flags = SDL_RESIZABLE;

bool set_mode(int width, int height, Uint32 flags, std::string& error) {
  SDL_Surface* mode = SDL_SetVideoMode(width, height, 32, SDL_SWSURFACE | flags);
  if (mode == nullptr) {
    error = SDL_GetError();
    return false;
  }
  video = mode;
  apply_title();  // the window may be a new one
  if (!make_canvas()) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

// SDL_ttf is counted: the viewer holds its own start of it, so that a program drawn
// headless meanwhile, which starts and stops its own, leaves the viewer's fonts open.
bool ttf_started = false;

bool fonts_ready() {
  if (!ttf_started) ttf_started = TTF_Init() == 0;
  return ttf_started;
}

// Opened when the card is first asked for, not on the way to the first page. Without
// the font the presenter still shows every page; only the card is missing.
bool open_card_font() {
  if (!card_font_tried && fonts_ready()) card_font = TTF_OpenFont(label_font_path().c_str(), card_point_size);
  card_font_tried = true;
  return card_font != nullptr;
}

// The caption's font at `size`, opened again only when the size changes; nullptr
// without times.ttf, and then the caption is left out (the title still says it all).
TTF_Font* open_caption_font(int size) {
  if (size == caption_font_size) return caption_font;
  if (caption_font != nullptr) TTF_CloseFont(caption_font);
  caption_font = fonts_ready() && size > 0 ? TTF_OpenFont(label_font_path().c_str(), size) : nullptr;
  caption_font_size = size;
  return caption_font;
}

// Full screen, or a window the window manager has given another size than its own.
bool framed() {
  return full_screen || video->w != screen_width * window_scale || video->h != screen_height * window_scale;
}

ScreenLayout layout_now() {
  return lay_out_screen(video->w, video->h, shown.whole_pixels, shown.caption_room);
}

void present() {
  if (video == nullptr || canvas == nullptr) return;
  if (!framed() && window_scale == 1 && shown.card.empty()) {
    // The picture straight into the window at its own size: no copy, and no first touch
    // of the canvas's memory, which costs a first page's show as much as the rest of it.
    paint_picture(video, shown.picture);
  } else {
    paint_picture(canvas, shown.picture);
    if (!shown.card.empty() && open_card_font()) draw_key_card(canvas, card_font, shown.card);
    if (framed()) {
      const ScreenLayout layout = layout_now();
      draw_screen(canvas, video, layout, shown.caption, open_caption_font(layout.text_size));
    } else {
      copy_scaled(canvas, video, window_scale);
    }
  }
  SDL_Flip(video);
}

void present_caption() {
  if (video == nullptr || !framed()) return;
  const ScreenLayout layout = layout_now();
  const Area& a = layout.caption;
  if (a.width <= 0 || a.height <= 0) return;
  draw_caption(video, layout, shown.caption, open_caption_font(layout.text_size));
  SDL_UpdateRect(video, a.x, a.y, static_cast<Uint32>(a.width), static_cast<Uint32>(a.height));
}

// The window manager resized the window (or made it full screen itself): the new size,
// drawn as full screen draws, or as the window at its own size again; false for a size
// it already has.
bool follow_resize(int width, int height) {
  if (full_screen || video == nullptr || (width == video->w && height == video->h)) return false;
  std::string error;
  if (!set_mode(width, height, window_flags, error)) return false;
  present();
  return true;
}

char character_of(int symbol, int modifiers, std::uint16_t unicode) {
  if (unicode > 32 && unicode < 127) {
    const char c = static_cast<char>(unicode);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (symbol >= SDLK_a && symbol <= SDLK_z) return static_cast<char>('a' + (symbol - SDLK_a));
  if (symbol >= SDLK_0 && symbol <= SDLK_9) return static_cast<char>('0' + (symbol - SDLK_0));
  if (symbol >= SDLK_KP0 && symbol <= SDLK_KP9) return static_cast<char>('0' + (symbol - SDLK_KP0));
  if (symbol == SDLK_QUESTION || (symbol == SDLK_SLASH && (modifiers & KMOD_SHIFT) != 0)) return '?';
  return 0;
}

bool is_modifier(int symbol) {
  switch (symbol) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT:
    case SDLK_RALT: case SDLK_LMETA: case SDLK_RMETA: case SDLK_LSUPER: case SDLK_RSUPER:
    case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCK: case SDLK_SCROLLOCK: case SDLK_COMPOSE:
      return true;
    default: return false;
  }
}

Input read_button(Uint8 button) {
  Input input;
  switch (button) {
    case SDL_BUTTON_LEFT: input.kind = InputKind::left_click; break;
    case SDL_BUTTON_RIGHT: input.kind = InputKind::right_click; break;
    case SDL_BUTTON_WHEELUP: input.kind = InputKind::wheel_up; break;
    case SDL_BUTTON_WHEELDOWN: input.kind = InputKind::wheel_down; break;
    default: break;
  }
  return input;
}

// The keys printed under the keypad's digits, from [0] to [9] (5 is Clear on some).
constexpr std::array<SDLKey, 10> keypad_moves = {SDLK_INSERT, SDLK_END,   SDLK_DOWN, SDLK_PAGEDOWN,
                                                 SDLK_LEFT,   SDLK_CLEAR, SDLK_RIGHT, SDLK_HOME,
                                                 SDLK_UP,     SDLK_PAGEUP};

// Whether a keypad key types its digit: by what it types, where SDL says; where it types
// nothing, by NumLock, which Shift turns round as X does.
bool keypad_types(int modifiers, std::uint16_t unicode) {
  if (unicode != 0) return (unicode >= '0' && unicode <= '9') || unicode == '.' || unicode == ',';
  return ((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0);
}

// SDL 1.2 gives a keypad key the symbol of its digit whatever NumLock says: without
// NumLock it is the arrow, Home, End, Page Up or Page Down printed under it, and is read
// as that key, so that it moves as they do.
int key_meant(int symbol, int modifiers, std::uint16_t unicode) {
  const bool keypad = (symbol >= SDLK_KP0 && symbol <= SDLK_KP9) || symbol == SDLK_KP_PERIOD;
  if (!keypad || keypad_types(modifiers, unicode)) return symbol;
  return symbol == SDLK_KP_PERIOD ? SDLK_DELETE : keypad_moves[symbol - SDLK_KP0];
}

}  // namespace

Input read_key(int typed_symbol, int modifiers, std::uint16_t unicode) {
  const int symbol = key_meant(typed_symbol, modifiers, unicode);
  Input input;
  input.kind = InputKind::key;
  input.name = SDL_GetKeyName(static_cast<SDLKey>(symbol));
  input.modifier = is_modifier(symbol);
  if (!input.modifier) input.character = character_of(symbol, modifiers, unicode);
  input.shift = (modifiers & KMOD_SHIFT) != 0;
  input.control = (modifiers & KMOD_CTRL) != 0;
  input.shortcut = (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_META)) != 0;
  return input;
}

void paint_picture(SDL_Surface* surface, const IndexedPicture& picture) {
  if (picture.indices.size() != static_cast<std::size_t>(screen_width) * screen_height) return;
  std::vector<Uint32> colours(picture.palette.size());
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = map_rgb(surface, picture.palette[i]);
  lock(surface);
  const std::uint8_t* index = picture.indices.data();
  for (int y = 0; y < screen_height; ++y) {
    Uint32* row = row_of(surface, y);
    for (int x = 0; x < screen_width; ++x) row[x] = colours[*index++];
  }
  unlock(surface);
}

namespace {

// All of `to` but the `width` × `height` area at (left, top), in the border colour.
void fill_border_around(SDL_Surface* to, int left, int top, int width, int height) {
  const Uint32 border = map_rgb(to, border_rgb);
  fill_rect(to, 0, 0, to->w, top, border);
  fill_rect(to, 0, top + height, to->w, to->h - top - height, border);
  fill_rect(to, 0, top, left, height, border);
  fill_rect(to, left + width, top, to->w - left - width, height, border);
}

// `from` at `factor` with its top left corner at (left, top) of `to`, the rest of `to`
// the border.
void copy_scaled_to(SDL_Surface* from, SDL_Surface* to, int factor, int left, int top) {
  left = std::max(0, left), top = std::max(0, top);
  const int width = std::min(screen_width * factor, to->w - left);
  const int height = std::min(screen_height * factor, to->h - top);
  fill_border_around(to, left, top, width, height);
  lock(from);
  lock(to);
  if (factor == 1) {  // row by row as it stands: the window at the programs' own size
    for (int y = 0; y < height; ++y)
      std::memcpy(row_of(to, top + y) + left, row_of(from, y), static_cast<std::size_t>(width) * 4);
    unlock(to);
    unlock(from);
    return;
  }
  for (int y = 0; y < height; y += factor) {
    const Uint32* source = row_of(from, y / factor);
    Uint32* first = row_of(to, top + y) + left;
    for (int x = 0; x < width; ++x) first[x] = source[x / factor];
    // The other rows of the block are the same row again.
    for (int dy = 1; dy < factor && y + dy < height; ++dy)
      std::memcpy(row_of(to, top + y + dy) + left, first, static_cast<std::size_t>(width) * 4);
  }
  unlock(to);
  unlock(from);
}

}  // namespace

void copy_scaled(SDL_Surface* from, SDL_Surface* to, int factor) {
  copy_scaled_to(from, to, factor, (to->w - screen_width * factor) / 2,
                 (to->h - screen_height * factor) / 2);
}


bool draw_key_card(SDL_Surface* surface, TTF_Font* font, std::span<const KeyCardLine> lines) {
  int action_width = 0, keys_width = 0;
  for (const KeyCardLine& line : lines) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.action, &w, &h);
    action_width = std::max(action_width, w);
    TTF_SizeUTF8(font, line.keys, &w, &h);
    keys_width = std::max(keys_width, w);
  }
  const int skip = TTF_FontLineSkip(font);
  const int width = 2 * card_padding + action_width + card_column_gap + keys_width;
  const int height = 2 * card_padding + static_cast<int>(lines.size()) * skip;
  if (width > screen_width || height > screen_height) return false;
  const int left = (screen_width - width) / 2, top = (screen_height - height) / 2;
  fill_rect(surface, left, top, width, height, map_rgb(surface, card_edge_rgb));
  fill_rect(surface, left + 2, top + 2, width - 4, height - 4,
            SDL_MapRGB(surface->format, card_paper.r, card_paper.g, card_paper.b));
  int y = top + card_padding;
  for (const KeyCardLine& line : lines) {
    const int columns[2] = {left + card_padding, left + card_padding + action_width + card_column_gap};
    const char* texts[2] = {line.action, line.keys};
    for (int c = 0; c < 2; ++c) {
      if (texts[c][0] == '\0') continue;
      SDL_Surface* text = TTF_RenderUTF8_Shaded(font, texts[c], card_ink, card_paper);
      if (text == nullptr) continue;
      SDL_Rect where = {static_cast<Sint16>(columns[c]), static_cast<Sint16>(y), 0, 0};
      SDL_BlitSurface(text, nullptr, surface, &where);
      SDL_FreeSurface(text);
    }
    y += skip;
  }
  return true;
}

namespace {

// The menu entry's icon (its width, height, then RGB bytes), for the window manager and
// a dock to show the window by; set before the window is made, as SDL 1.2 asks.
constexpr std::uint8_t window_icon[] = {
#include "window_icon.inc"
};

void set_window_icon() {
  const int width = window_icon[0], height = window_icon[1];
  SDL_Surface* icon = SDL_CreateRGBSurfaceFrom(const_cast<std::uint8_t*>(window_icon + 2), width,
                                               height, 24, width * 3, 0x0000ff, 0x00ff00, 0xff0000, 0);
  if (icon == nullptr) return;  // the window goes without: nothing else depends on it
  SDL_WM_SetIcon(icon, nullptr);
  SDL_FreeSurface(icon);
}

SDL_Color colour_of(std::uint32_t rgb) {
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 0};
}

int text_width(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return w;
}

// The number of bytes of `text` from `at` that make one UTF-8 character.
std::size_t character_length(const std::string& text, std::size_t at) {
  std::size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xc0) == 0x80) ++n;
  return n;
}

// The pieces a line may break between: the words, and the parts of a word after each
// hyphen ("census5-", "summary"); each says whether a space comes before it.
struct Piece {
  std::string text;
  bool spaced;
};

std::vector<Piece> pieces_of(const std::string& item) {
  std::vector<Piece> pieces;
  std::size_t at = 0;
  while (at <= item.size()) {
    std::size_t end = item.find(' ', at);
    if (end == std::string::npos) end = item.size();
    bool spaced = !pieces.empty();
    for (std::size_t start = at; start < end;) {
      std::size_t hyphen = item.find('-', start);
      const std::size_t stop = hyphen == std::string::npos || hyphen + 1 >= end ? end : hyphen + 1;
      pieces.push_back({item.substr(start, stop - start), spaced});
      spaced = false;
      start = stop;
    }
    at = end + 1;
  }
  return pieces;
}

// A caption line, and whether it starts an item (beside the page, a little space above).
struct CaptionLine {
  std::string text;
  bool starts_item;
};

// `item` onto `lines`, the last of which it may join after `joiner` where it fits
// there; otherwise on lines of its own, piece by piece, and letter by letter a piece
// that fits no line.
void flow_item(TTF_Font* font, const std::string& item, const std::string* joiner, int width,
               std::vector<CaptionLine>& lines) {
  if (joiner != nullptr && !lines.empty() &&
      text_width(font, lines.back().text + *joiner + item) <= width) {
    lines.back().text += *joiner + item;
    return;
  }
  const std::size_t first = lines.size();
  std::string line;
  const auto end_line = [&] {
    if (!line.empty()) lines.push_back({line, false});
    line.clear();
  };
  for (const Piece& piece : pieces_of(item)) {
    const std::string longer = line.empty() ? piece.text : line + (piece.spaced ? " " : "") + piece.text;
    if (text_width(font, longer) <= width) {
      line = longer;
      continue;
    }
    end_line();
    for (std::size_t c = 0; c < piece.text.size(); c += character_length(piece.text, c)) {
      const std::string letter = piece.text.substr(c, character_length(piece.text, c));
      if (!line.empty() && text_width(font, line + letter) > width) end_line();
      line += letter;
    }
  }
  end_line();
  if (lines.size() > first) lines[first].starts_item = true;
}

std::vector<CaptionLine> caption_lines(TTF_Font* font, std::span<const std::string> items,
                                       bool beside, int width) {
  static const std::string joiner = " \u2014 ";
  std::vector<CaptionLine> lines;
  for (const std::string& item : items) flow_item(font, item, beside ? nullptr : &joiner, width, lines);
  return lines;
}

}  // namespace

void draw_caption(SDL_Surface* screen, const ScreenLayout& layout,
                  std::span<const std::string> caption, TTF_Font* font) {
  const Area& a = layout.caption;
  if (a.width <= 0 || a.height <= 0) return;
  fill_rect(screen, a.x, a.y, a.width, a.height, map_rgb(screen, border_rgb));
  if (caption.empty() || font == nullptr) return;
  const int pad = layout.text_size / 2;
  const std::vector<CaptionLine> lines = caption_lines(font, caption, layout.beside, a.width - 2 * pad);
  const int skip = TTF_FontLineSkip(font), gap = layout.beside ? skip / 3 : 0;
  const int block = static_cast<int>(lines.size()) * skip;
  int y = layout.beside ? a.y + pad : a.y + std::max(0, (a.height - block) / 2);
  // Never past the margin, into the page.
  SDL_Rect clip = {static_cast<Sint16>(a.x), static_cast<Sint16>(a.y), static_cast<Uint16>(a.width),
                   static_cast<Uint16>(a.height)};
  SDL_SetClipRect(screen, &clip);
  for (const CaptionLine& line : lines) {
    if (line.starts_item && &line != &lines.front()) y += gap;
    SDL_Surface* text = TTF_RenderUTF8_Shaded(font, line.text.c_str(), colour_of(caption_ink_rgb),
                                              colour_of(border_rgb));
    if (text != nullptr) {
      const int x = layout.beside ? a.x + pad : a.x + (a.width - text->w) / 2;
      SDL_Rect where = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
      SDL_BlitSurface(text, nullptr, screen, &where);
      SDL_FreeSurface(text);
    }
    y += skip;
  }
  SDL_SetClipRect(screen, nullptr);
}

void draw_screen(SDL_Surface* canvas, SDL_Surface* screen, const ScreenLayout& layout,
                 std::span<const std::string> caption, TTF_Font* font) {
  const Area& p = layout.page;
  if (layout.factor > 0) {  // each page pixel a sharp square, as in the window
    copy_scaled_to(canvas, screen, layout.factor, p.x, p.y);
  } else {
    fill_border_around(screen, p.x, p.y, p.width, p.height);
    if (p.x >= 0 && p.y >= 0 && p.x + p.width <= screen->w && p.y + p.height <= screen->h) {
      lock(screen);
      scale_smoothly(static_cast<const std::uint32_t*>(canvas->pixels),
                     static_cast<std::size_t>(canvas->pitch) / 4, canvas->w, canvas->h,
                     row_of(screen, p.y) + p.x, static_cast<std::size_t>(screen->pitch) / 4,
                     p.width, p.height);
      unlock(screen);
    }
  }
  draw_caption(screen, layout, caption, font);
}

bool draw_screen_rgb(const IndexedPicture& picture, const ScreenLayout& layout,
                     std::span<const std::string> caption, std::vector<std::uint8_t>& rgb,
                     std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; reinstall libsdl-ttf2.0-0";
    return false;
  }
  TTF_Font* font = TTF_OpenFont(label_font_path().c_str(), layout.text_size);
  const std::string font_error = font == nullptr ? TTF_GetError() : "";
  SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, layout.width, layout.height, 32,
                                             0xff0000, 0xff00, 0xff, 0);
  SDL_Surface* page = SDL_CreateRGBSurface(SDL_SWSURFACE, screen_width, screen_height, 32,
                                           0xff0000, 0xff00, 0xff, 0);
  const bool drawn = font != nullptr && screen != nullptr && page != nullptr;
  if (font == nullptr) error = label_font_fault(font_error);
  else if (!drawn) error = std::string("cannot make the screen in memory: ") + SDL_GetError();
  if (drawn) {
    paint_picture(page, picture);
    draw_screen(page, screen, layout, caption, font);
    rgb.clear();
    rgb.reserve(static_cast<std::size_t>(screen->w) * screen->h * 3);
    for (int y = 0; y < screen->h; ++y)
      for (const Uint32* p = row_of(screen, y); p != row_of(screen, y) + screen->w; ++p)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(*p >> 16), static_cast<std::uint8_t>(*p >> 8),
                               static_cast<std::uint8_t>(*p)});
  }
  if (page != nullptr) SDL_FreeSurface(page);
  if (screen != nullptr) SDL_FreeSurface(screen);
  if (font != nullptr) TTF_CloseFont(font);
  TTF_Quit();
  return drawn;
}

bool open_viewer(int scale, const std::string& title, std::string& error,
                 const Windowless& windowless) {
  if (!start_video(windowless, error)) return false;
  set_window_icon();
  const SDL_VideoInfo* info = SDL_GetVideoInfo();  // before any mode: the desktop's size
  if (info != nullptr) desktop_width = info->current_w, desktop_height = info->current_h;
  window_title = title;
  apply_title();
  window_scale = scale;
  full_screen = false;
  if (!set_mode(screen_width * scale, screen_height * scale, window_flags, error)) {
    error = "cannot open the window: " + error + "; check the display and try again";
    close_viewer();
    return false;
  }
  SDL_EnableUNICODE(1);
  return true;
}

void close_viewer() {
  if (card_font != nullptr) TTF_CloseFont(card_font);
  card_font = nullptr;
  card_font_tried = false;
  open_caption_font(0);
  if (ttf_started) TTF_Quit();
  ttf_started = false;
  if (canvas != nullptr) SDL_FreeSurface(canvas);
  canvas = video = nullptr;
  SDL_Quit();
}

void set_viewer_title(const std::string& title) {
  window_title = title;
  apply_title();
}

namespace {

bool same_picture(const IndexedPicture& a, const IndexedPicture& b) {
  return a.indices.data() == b.indices.data() && a.indices.size() == b.indices.size() &&
         a.palette.data() == b.palette.data() && a.palette.size() == b.palette.size();
}

}  // namespace

void show_view(const ViewerFrame& view) {
  const bool page_changes = !same_picture(view.picture, shown.picture) ||
                            view.card.data() != shown.card.data() ||
                            view.card.size() != shown.card.size() ||
                            view.whole_pixels != shown.whole_pixels ||
                            view.caption_room != shown.caption_room;
  const bool caption_changes = view.caption != shown.caption;
  shown = view;
  if (page_changes) present();
  else if (caption_changes) present_caption();
}

void show_picture(const IndexedPicture& picture, std::span<const KeyCardLine> card) {
  shown = {picture, card, {}, false, false};
  present();
}

void show_again() {
  if (video != nullptr) SDL_Flip(video);
}

bool in_full_screen() { return full_screen || window_manager_full_screen(false); }

bool set_full_screen(bool on, std::string& error) {
  // Out of the window manager's full screen as out of SDL's: the window manager then
  // gives the window its own size back, which the resize follows.
  if (!on && !full_screen && window_manager_full_screen(true)) return true;
  if (on == full_screen) return true;
  if (on) {
    int width = desktop_width, height = desktop_height;
    if (width <= 0 || height <= 0) {
      SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN);
      if (modes == nullptr || modes == reinterpret_cast<SDL_Rect**>(-1)) {
        error = "cannot find the screen's size";
        return false;
      }
      width = modes[0]->w, height = modes[0]->h;
    }
    if (!set_mode(width, height, SDL_FULLSCREEN, error)) {
      std::string ignored;
      set_mode(screen_width * window_scale, screen_height * window_scale, window_flags, ignored);
      present();
      return false;
    }
    full_screen = true;
    SDL_ShowCursor(SDL_DISABLE);  // a pointer left on the page is in the way
  } else {
    if (!set_mode(screen_width * window_scale, screen_height * window_scale, window_flags, error))
      return false;
    full_screen = false;
    SDL_ShowCursor(SDL_ENABLE);
  }
  present();
  return true;
}

bool card_font_ready() { return open_card_font(); }

namespace {

// The event as an input the presenter may act on; false for one it leaves alone.
bool read_event(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
      input = read_key(event.key.keysym.sym, event.key.keysym.mod, event.key.keysym.unicode);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      input = read_button(event.button.button);
      return input.kind != InputKind::nothing;
    case SDL_QUIT:
      input = {};
      input.kind = InputKind::close;
      return true;
    case SDL_VIDEOEXPOSE:
      input = {};
      input.kind = InputKind::exposed;
      return true;
    case SDL_VIDEORESIZE:
      if (!follow_resize(event.resize.w, event.resize.h)) return false;
      input = {};
      input.kind = InputKind::resized;
      return true;
    default:
      return false;
  }
}

}  // namespace

Input wait_for_input() {
  SDL_Event event;
  Input input;
  for (;;) {
    if (!wait_for_event(event)) {  // a failed wait, like the close button
      Input closed;
      closed.kind = InputKind::close;
      return closed;
    }
    if (read_event(event, input)) return input;
  }
}

bool wait_for_input(Input& input, int milliseconds) {
  const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(std::max(0, milliseconds));
  SDL_Event event;
  for (;;) {
    const Uint32 now = SDL_GetTicks();
    const int left = static_cast<int>(deadline - now);
    if (left <= 0) return false;
    if (!wait_for_event(event, left)) return false;
    if (read_event(event, input)) return true;
  }
}

std::uint32_t viewer_ticks() { return SDL_GetTicks(); }

bool poll_for_input(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0)
    if (read_event(event, input)) return true;
  return false;
}
