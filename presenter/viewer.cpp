// The presenter's window on SDL 1.2: the picture painted into an 800 × 600 canvas of
// the window's pixel format, the key card drawn on that canvas, and the canvas copied
// to the window at a whole factor by our own nearest-neighbour loop, so every pixel of
// a page is a sharp square whatever SDL's own scaling would do.
#include "presenter/viewer.h"

#include "kit/desktop.h"
#include "kit/event_wait.h"
#include "kit/window_video.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>


#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

SDL_Surface* video = nullptr;   // the window's surface
SDL_Surface* canvas = nullptr;  // the picture (and the card) at 800 × 600
TTF_Font* card_font = nullptr;
bool card_font_tried = false;
int window_scale = 1;
int desktop_width = 0, desktop_height = 0;
bool full_screen = false;
std::string window_title;
IndexedPicture shown_picture;
std::span<const KeyCardLine> shown_card;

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
bool start_video(std::string& error) {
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
      error = "no display (DISPLAY is not set); run it on a desktop, or without one export the "
              "pages: graphsheets export PROGRAM|all DIR|FILE.pdf";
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
  error = std::string(why) + remedy + ", or export the pages instead: graphsheets export PROGRAM|all DIR";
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

// The title as it stands, in UTF-8, for window managers that read _NET_WM_NAME (all of
// today's), where the window is an X one; the Latin-1 caption stays for the others.
void name_x_window(const std::string& title) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  info.info.x11.lock_func();
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, info.info.x11.window, name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  XFlush(display);
  info.info.x11.unlock_func();
#else
  (void)title;
#endif
}

void apply_title() {
  const std::string caption = latin1_of(window_title);
  SDL_WM_SetCaption(caption.c_str(), caption.c_str());
  if (video != nullptr) name_x_window(window_title);
}

// A new video mode may come in another format: the canvas follows it.
bool make_canvas() {
  if (canvas != nullptr) SDL_FreeSurface(canvas);
  const SDL_PixelFormat* f = video->format;
  canvas = SDL_CreateRGBSurface(SDL_SWSURFACE, screen_width, screen_height, 32, f->Rmask,
                                f->Gmask, f->Bmask, 0);
  return canvas != nullptr;
}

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

// Opened when the card is first asked for, not on the way to the first page. Without
// the font the presenter still shows every page; only the card is missing.
bool open_card_font() {
  if (!card_font_tried && TTF_Init() == 0) card_font = TTF_OpenFont("times.ttf", card_point_size);
  card_font_tried = true;
  return card_font != nullptr;
}

void present() {
  if (video == nullptr || canvas == nullptr) return;
  paint_picture(canvas, shown_picture);
  if (!shown_card.empty() && open_card_font()) draw_key_card(canvas, card_font, shown_card);
  copy_scaled(canvas, video, full_screen ? fitting_factor(video->w, video->h) : window_scale);
  SDL_Flip(video);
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

void copy_scaled(SDL_Surface* from, SDL_Surface* to, int factor) {
  const int width = std::min(screen_width * factor, static_cast<int>(to->w));
  const int height = std::min(screen_height * factor, static_cast<int>(to->h));
  const int left = (to->w - width) / 2, top = (to->h - height) / 2;
  const Uint32 border = map_rgb(to, border_rgb);
  fill_rect(to, 0, 0, to->w, top, border);
  fill_rect(to, 0, top + height, to->w, to->h - top - height, border);
  fill_rect(to, 0, top, left, height, border);
  fill_rect(to, left + width, top, to->w - left - width, height, border);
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

}  // namespace

bool open_viewer(int scale, const std::string& title, std::string& error) {
  if (!start_video(error)) return false;
  set_window_icon();
  const SDL_VideoInfo* info = SDL_GetVideoInfo();  // before any mode: the desktop's size
  if (info != nullptr) desktop_width = info->current_w, desktop_height = info->current_h;
  window_title = title;
  apply_title();
  window_scale = scale;
  full_screen = false;
  if (!set_mode(screen_width * scale, screen_height * scale, 0, error)) {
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
  if (TTF_WasInit() != 0) TTF_Quit();
  if (canvas != nullptr) SDL_FreeSurface(canvas);
  canvas = video = nullptr;
  SDL_Quit();
}

void set_viewer_title(const std::string& title) {
  window_title = title;
  apply_title();
}

void show_picture(const IndexedPicture& picture, std::span<const KeyCardLine> card) {
  shown_picture = picture;
  shown_card = card;
  present();
}

void show_again() {
  if (video != nullptr) SDL_Flip(video);
}

bool set_full_screen(bool on, std::string& error) {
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
      set_mode(screen_width * window_scale, screen_height * window_scale, 0, ignored);
      present();
      return false;
    }
    full_screen = true;
    SDL_ShowCursor(SDL_DISABLE);  // a pointer left on the page is in the way
  } else {
    if (!set_mode(screen_width * window_scale, screen_height * window_scale, 0, error)) return false;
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

bool poll_for_input(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0)
    if (read_event(event, input)) return true;
  return false;
}
