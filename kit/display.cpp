// The display context, as every Screen shares it: opening and closing, colours,
// clearing, flips and waits handed to the back end, labels, and the Screen's pixels for
// the raster routines. With kit/window.cpp and kit/headless.cpp, the only code in the
// project that talks to SDL and SDL_ttf.
#include "kit/backend.h"
#include "kit/event_wait.h"
#include "kit/font_file.h"
#include "kit/kit.h"
#include "kit/pixels.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct DisplayContext {
  SDL_Surface* screen = nullptr;      // what the raster routines and labels draw into
  SDL_Surface* video = nullptr;       // the video surface, if any: the Screen itself, unless...
  SDL_Surface* own_screen = nullptr;  // ...the Screen is an image of the kit's own
  const char* program = "graphsheets";
  const DisplayBackend* chosen = nullptr;  // for the next open_screen; nullptr: the window
  const DisplayBackend* open = nullptr;    // the open Screen's
  bool sdl_video = false;  // SDL's video was started for the Screen, and is stopped with it
};
DisplayContext display;

// The Screen's pixels when they are not the video surface's: when the video mode really
// page-flips (a flip then copies this image to the window, so drawing after a flip goes
// on over the image just shown), and headless, where nothing is shown and this image,
// unlike a new video surface for every run, stays paged in from one run to the next.
std::array<std::uint32_t, screen_width * screen_height> own_image;

// With no video mode, the Screen in the format SDL's dummy driver gives it, so that a
// page is the same words in memory whichever way it was drawn.
constexpr std::uint32_t red_mask = 0xff0000, green_mask = 0x00ff00, blue_mask = 0x0000ff;

void shut_down(bool text) {
  if (display.own_screen != nullptr) SDL_FreeSurface(display.own_screen);
  display.own_screen = display.screen = display.video = nullptr;
  display.open = nullptr;
  if (text && TTF_WasInit() != 0) TTF_Quit();  // counted: a window's own SDL_ttf stays
  if (display.sdl_video) SDL_Quit();
  display.sdl_video = false;
}

[[noreturn]] void fail_font(const char* what, const char* why) {
  fail_display(what, (label_font_place() + ": " + why).c_str(), label_font_remedy().c_str());
}

// Until a key press or a quit request. A window shown again or uncovered has lost its
// pixels (X keeps no copy), and so has one whose first flip came before it was mapped;
// nothing is drawn during a wait, so flipping again shows the page of the last flip.
void wait_for_key_or_quit() {
  SDL_Event event;
  while (wait_for_event(event)) {  // an error in the wait ends it like a quit request
    if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) return;
    if (event.type == SDL_VIDEOEXPOSE) flip_screen();
  }
}

}  // namespace

void choose_backend(const DisplayBackend& backend) { display.chosen = &backend; }

const DisplayBackend& chosen_backend() {
  return display.chosen != nullptr ? *display.chosen : window_backend();
}

void fail_display(const char* what, const char* why, const char* remedy) {
  std::fprintf(stderr, "%s: %s: %s; %s\n", display.program, what, why, remedy);
  shut_down(true);
  std::exit(1);
}

SDL_Surface* set_screen_mode() {
  return SDL_SetVideoMode(screen_width, screen_height, 32, SDL_HWSURFACE | SDL_DOUBLEBUF);
}

void present_screen() {
  if (display.screen != display.video)
    SDL_BlitSurface(display.screen, nullptr, display.video, nullptr);
  SDL_Flip(display.video);
}

void use_screen_memory(std::uint32_t* pixels, int pitch_bytes) {
  const SDL_PixelFormat* f = display.video != nullptr ? display.video->format : nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceFrom(pixels, screen_width, screen_height, 32, pitch_bytes,
                                            f != nullptr ? f->Rmask : red_mask,
                                            f != nullptr ? f->Gmask : green_mask,
                                            f != nullptr ? f->Bmask : blue_mask, 0);
  if (s == nullptr) fail_display("cannot make the drawing surface", SDL_GetError(), "try again");
  if (display.own_screen != nullptr) SDL_FreeSurface(display.own_screen);
  display.own_screen = display.screen = s;
}

SDL_Surface* open_screen_surface() { return display.screen; }

void open_screen(const char* program, ScreenText text) {
  display.program = program;
  const DisplayBackend& backend = chosen_backend();
  display.open = &backend;
  display.sdl_video = backend.start_video != nullptr;
  if (display.sdl_video) backend.start_video(program);
  if (text == ScreenText::labels && TTF_Init() != 0)
    fail_display("cannot start SDL_ttf", TTF_GetError(), "reinstall libsdl-ttf2.0-0");
  display.video = display.sdl_video ? backend.set_video_mode() : nullptr;
  if (display.sdl_video && display.video == nullptr)
    fail_display("cannot open the 800x600 window", SDL_GetError(),
                 "check the display and try again");
  display.screen = display.video;
  if (backend.own_image || (display.video->flags & SDL_DOUBLEBUF) != 0)
    use_screen_memory(own_image.data(), screen_width * 4);
  backend.opened();
}

Colour map_colour(int r, int g, int b) {
  return SDL_MapRGB(display.screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                    static_cast<Uint8>(b));
}

void clear_screen(Colour colour) { SDL_FillRect(display.screen, nullptr, colour); }

void flip_screen() { display.open->flip(); }

void advance_wait() {
  if (!display.open->hand_page()) wait_for_key_or_quit();
}

LabelFont open_label_font(int point_size) {
  TTF_Font* font = TTF_OpenFont(label_font_path().c_str(), point_size);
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
  SDL_UpperBlit(image, nullptr, display.screen, &where);  // cut at the Screen's edges by SDL
  SDL_FreeSurface(image);                                 // each rendered label serves one copy
}

void close_label_font(LabelFont font) { TTF_CloseFont(font); }

// Only a program that showed text started SDL_ttf.
void close_screen(ScreenText text) { shut_down(text == ScreenText::labels); }

PixelMemory lock_screen() {
  if (SDL_MUSTLOCK(display.screen)) SDL_LockSurface(display.screen);
  return {static_cast<std::uint32_t*>(display.screen->pixels), display.screen->pitch / 4};
}

void unlock_screen() {
  if (SDL_MUSTLOCK(display.screen)) SDL_UnlockSurface(display.screen);
}

Colour get_pixel(int x, int y) {
  const PixelMemory m = lock_screen();
  const Colour c = m.base[y * m.pitch + x];
  unlock_screen();
  return c;
}
