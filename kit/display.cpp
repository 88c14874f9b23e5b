// The display context: window, colours, flips, the advance wait and labels.
// The only code in the project that talks to SDL and SDL_ttf.
#include "kit/harness.h"
#include "kit/kit.h"
#include "kit/raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

SDL_Surface* Screen = nullptr;  // what the raster routines and labels draw into
SDL_Surface* video = nullptr;   // the window's surface: Screen itself unless it page-flips
SDL_Surface* own_screen = nullptr;  // our own image, when Screen is not the video surface
const char* program_name = "graphsheets";
PageSink page_sink = nullptr;
void* page_sink_context = nullptr;

// The Screen's pixels when the video mode really page-flips: a flip then copies this
// image to the window, so drawing after a flip goes on over the image just shown.
std::array<std::uint32_t, screen_width * screen_height> flip_image;

void shut_down() {
  if (own_screen != nullptr) SDL_FreeSurface(own_screen);
  own_screen = nullptr;
  Screen = video = nullptr;
  if (TTF_WasInit() != 0) TTF_Quit();
  SDL_Quit();
}

// One line on stderr naming the program, what failed and why; then exit 1.
[[noreturn]] void fail(const char* what, const char* why, const char* remedy) {
  std::fprintf(stderr, "%s: %s: %s; %s\n", program_name, what, why, remedy);
  shut_down();
  std::exit(1);
}

[[noreturn]] void fail_font(const char* what, const char* why) {
  char folder[4096] = "the working directory";
  if (getcwd(folder, sizeof folder) == nullptr) folder[0] = '?', folder[1] = '\0';
  char detail[4400];
  std::snprintf(detail, sizeof detail, "\"times.ttf\" in %s: %s", folder, why);
  fail(what, detail, "put a TrueType font there as times.ttf (./graphsheets run does)");
}

// Replaces the Screen by an SDL surface over `pixels`, in the video surface's format.
void use_screen_memory(std::uint32_t* pixels, int pitch_bytes) {
  const SDL_PixelFormat* f = video->format;
  SDL_Surface* s = SDL_CreateRGBSurfaceFrom(pixels, screen_width, screen_height, 32,
                                            pitch_bytes, f->Rmask, f->Gmask, f->Bmask, 0);
  if (s == nullptr) fail("cannot make the drawing surface", SDL_GetError(), "try again");
  if (own_screen != nullptr) SDL_FreeSurface(own_screen);
  own_screen = Screen = s;
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool headless_driver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

// SDL 2 under sdl12-compat falls back to an invisible "offscreen" window when it cannot
// reach a display, and the program would then wait for a key nobody can press. Unless a
// driver is asked for by name (the page harness asks for "dummy"), an X display alone
// is reached through x11 only, and a headless driver is refused.
void start_video() {
  const char* no_display = "run it on a desktop, or without one under xvfb-run";
  const bool driver_named = environment("SDL_VIDEODRIVER") != nullptr;
  const char* x_display = environment("DISPLAY");
  if (!driver_named && x_display == nullptr && environment("WAYLAND_DISPLAY") == nullptr)
    fail("cannot start the display", "no display (DISPLAY is not set)", no_display);
  if (!driver_named && environment("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "x11", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    char why[512];
    std::snprintf(why, sizeof why, "cannot connect to the display %s (%s)",
                  x_display != nullptr ? x_display : "", SDL_GetError());
    fail("cannot start the display", why, no_display);
  }
  char driver[32] = "";
  if (!driver_named && SDL_VideoDriverName(driver, sizeof driver) != nullptr &&
      headless_driver(driver))
    fail("cannot start the display", "no display found, only SDL's invisible one", no_display);
}

}  // namespace

void open_screen(const char* program, ScreenText text) {
  program_name = program;
  start_video();
  if (text == ScreenText::labels && TTF_Init() != 0)
    fail("cannot start SDL_ttf", TTF_GetError(), "reinstall libsdl-ttf2.0-0");
  video = SDL_SetVideoMode(screen_width, screen_height, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
  if (video == nullptr)
    fail("cannot open the 800x600 window", SDL_GetError(), "check the display and try again");
  Screen = video;
  if ((video->flags & SDL_DOUBLEBUF) != 0) use_screen_memory(flip_image.data(), screen_width * 4);
}

Colour map_colour(int r, int g, int b) {
  return SDL_MapRGB(Screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                    static_cast<Uint8>(b));
}

void clear_screen(Colour colour) { SDL_FillRect(Screen, nullptr, colour); }

void flip_screen() {
  if (Screen != video) SDL_BlitSurface(Screen, nullptr, video, nullptr);
  SDL_Flip(video);
}

void advance_wait() {
  if (page_sink != nullptr) {
    page_sink(page_sink_context);
    return;
  }
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {  // an error in the wait ends it like a quit request
    if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) return;
  }
}

LabelFont open_label_font(int point_size) {
  TTF_Font* font = TTF_OpenFont("times.ttf", point_size);
  if (font == nullptr) fail_font("cannot open the label font", TTF_GetError());
  return font;
}

void draw_label(LabelFont font, const char* text, int x, int y) {
  if (text[0] == '\0') return;  // nothing to render; SDL_ttf refuses an empty text
  const SDL_Color black = {0, 0, 0, 0};
  SDL_Surface* image = TTF_RenderText_Solid(font, text, black);
  if (image == nullptr) fail_font("cannot render a label with the font", TTF_GetError());
  SDL_Rect where = {};
  where.x = static_cast<Sint16>(x);
  where.y = static_cast<Sint16>(y);
  SDL_UpperBlit(image, nullptr, Screen, &where);  // cut at the Screen's edges by SDL
  SDL_FreeSurface(image);                         // each rendered label serves one copy
}

void close_label_font(LabelFont font) { TTF_CloseFont(font); }

void close_screen(ScreenText) { shut_down(); }

PixelMemory lock_screen() {
  if (SDL_MUSTLOCK(Screen)) SDL_LockSurface(Screen);
  return {static_cast<std::uint32_t*>(Screen->pixels), Screen->pitch / 4};
}

void unlock_screen() {
  if (SDL_MUSTLOCK(Screen)) SDL_UnlockSurface(Screen);
}

void use_dummy_display() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

void set_page_sink(PageSink sink, void* context) {
  page_sink = sink;
  page_sink_context = context;
}

void read_screen_rgb(std::uint8_t* rgb) {
  const PixelMemory m = lock_screen();
  for (int y = 0; y < screen_height; ++y) {
    for (int x = 0; x < screen_width; ++x, rgb += 3)
      SDL_GetRGB(m.base[y * m.pitch + x], Screen->format, rgb, rgb + 1, rgb + 2);
  }
  unlock_screen();
}

void draw_into_memory(std::uint32_t* pixels, int pitch_bytes) {
  use_screen_memory(pixels, pitch_bytes);
}
