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
#include "presenter/caption_flow.h"
#include "presenter/key_reading.h"
#include "presenter/window_manager.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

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
int own_width = 0, own_height = 0;  // the window's size when last neither full screen nor screen-sized
bool full_screen = false;
std::string window_title;
ViewerFrame shown;

constexpr const char* window_class = "graphsheets";
constexpr int card_point_size = 17;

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

// Nothing before the first picture: a mode set on the way to it (full screen from the
// start) would show the empty canvas, a black page, and cost a frame.
void present() {
  if (video == nullptr || canvas == nullptr || shown.picture.indices.empty()) return;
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

// The window manager resized the window (or made it full screen itself, or took it out
// again): drawn at the size it gave last, which may have changed again since the event
// came; false for a size already drawn. SDL asks for each size it is given, and a window
// manager that has moved on meanwhile takes the request as the window's own: out of its
// full screen, the window would keep the screen's size, decorated, its bottom off the
// screen. A window it does not hold full screen goes back from the screen's size to the
// last size it had of its own. SDL takes in what the window manager answers while it
// asks, with no event for it: the size is looked at again until it holds (a few times;
// a storm that outlasts them sends more events).
bool follow_resize() {
  if (full_screen || video == nullptr) return false;
  bool followed = false;
  for (int look = 0; look < 4; ++look) {
    int width = video->w, height = video->h;
    managed_window_size(width, height);
    const bool held = window_manager_full_screen(false);
    const bool own_is_screen = own_width == desktop_width && own_height == desktop_height;
    if (width == desktop_width && height == desktop_height && !held && !own_is_screen) {
      width = own_width, height = own_height;
    } else {
      if (width == video->w && height == video->h) break;
      if (!held) own_width = width, own_height = height;
    }
    std::string error;
    if (!set_mode(width, height, window_flags, error)) break;
    followed = true;
  }
  if (followed) present();
  return followed;
}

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

bool open_viewer(int scale, const std::string& title, std::string& error,
                 const Windowless& windowless) {
  if (!start_video(windowless, error)) return false;
  set_window_icon();
  const SDL_VideoInfo* info = SDL_GetVideoInfo();  // before any mode: the desktop's size
  if (info != nullptr) desktop_width = info->current_w, desktop_height = info->current_h;
  window_title = title;
  apply_title();
  window_scale = scale;
  own_width = screen_width * scale, own_height = screen_height * scale;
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
      if (!follow_resize()) return false;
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
