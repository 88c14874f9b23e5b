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

ScreenAccess pixel_access = {};  // the Screen's pixels for the raster routines

SDL_Surface* Screen = nullptr;  // what the raster routines and labels draw into
SDL_Surface* video = nullptr;   // the window's surface: Screen itself unless it page-flips
SDL_Surface* own_screen = nullptr;  // our own image, when Screen is not the video surface
const char* program_name = "graphsheets";
PageSink page_sink = nullptr;
PageSink open_sink = nullptr;
void* page_sink_context = nullptr;

// The Screen's pixels when they are not the window's own: when the video mode really
// page-flips (a flip then copies this image to the window, so drawing after a flip goes
// on over the image just shown), and headless, where nothing is shown and this image,
// unlike a new video surface for every run, stays paged in from one run to the next.
std::array<std::uint32_t, screen_width * screen_height> own_image;

// The raster routines read the Screen's pixels from here; kept in step with Screen.
void note_screen() {
  if (Screen == nullptr) {
    pixel_access = {};
    return;
  }
  pixel_access.must_lock = SDL_MUSTLOCK(Screen);
  pixel_access.pixels = {static_cast<std::uint32_t*>(Screen->pixels), Screen->pitch / 4};
}

void shut_down() {
  if (own_screen != nullptr) SDL_FreeSurface(own_screen);
  own_screen = nullptr;
  Screen = video = nullptr;
  note_screen();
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
  note_screen();
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool headless_driver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

// While SDL connects, Xlib and libwayland write their own complaints straight to stderr
// ("Authorization required, …"). They are held in a scratch file meanwhile: a failure
// then tells them within its one line, and a success passes them on unchanged.
struct HeldStderr {
  int saved;
  std::FILE* file;
};

HeldStderr hold_stderr() {
  std::fflush(stderr);
  const HeldStderr held{dup(2), std::tmpfile()};
  if (held.saved >= 0 && held.file != nullptr) dup2(fileno(held.file), 2);
  return held;
}

// Puts stderr back and returns what was written to it meanwhile.
void release_stderr(HeldStderr held, char* text, std::size_t size) {
  text[0] = '\0';
  if (held.saved >= 0 && held.file != nullptr) {
    std::fflush(stderr);
    dup2(held.saved, 2);
    std::rewind(held.file);
    text[std::fread(text, 1, size - 1, held.file)] = '\0';
  }
  if (held.saved >= 0) close(held.saved);
  if (held.file != nullptr) std::fclose(held.file);
}

// The lines of `text` joined by "; ", blank lines dropped.
void join_lines(const char* text, char* line, std::size_t size) {
  std::size_t n = 0;
  bool pending_break = false;
  for (const char* c = text; *c != '\0' && n + 3 < size; ++c) {
    if (*c == '\n' || *c == '\r') {
      pending_break = n > 0;
      continue;
    }
    if (pending_break) line[n++] = ';', line[n++] = ' ';
    pending_break = false;
    line[n++] = *c;
  }
  line[n] = '\0';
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
  const HeldStderr held = hold_stderr();
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  char driver[32] = "";
  const bool headless = started && !driver_named &&
                        SDL_VideoDriverName(driver, sizeof driver) != nullptr &&
                        headless_driver(driver);
  char said[4096], said_in_line[1024];
  release_stderr(held, said, sizeof said);
  if (started && !headless) {
    std::fputs(said, stderr);
    return;
  }
  join_lines(said, said_in_line, sizeof said_in_line);
  const bool more = said_in_line[0] != '\0';
  char why[1600];
  if (!started)
    std::snprintf(why, sizeof why, "cannot connect to the display%s%s (%s%s%s)",
                  x_display != nullptr ? " " : "", x_display != nullptr ? x_display : "",
                  SDL_GetError(), more ? "; " : "", said_in_line);
  else
    std::snprintf(why, sizeof why, "no display found, only SDL's invisible one%s%s%s",
                  more ? " (" : "", said_in_line, more ? ")" : "");
  fail("cannot start the display", why, no_display);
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
  if ((video->flags & SDL_DOUBLEBUF) != 0 || page_sink != nullptr)
    use_screen_memory(own_image.data(), screen_width * 4);
  note_screen();
  if (open_sink != nullptr) open_sink(page_sink_context);
}

Colour map_colour(int r, int g, int b) {
  return SDL_MapRGB(Screen->format, static_cast<Uint8>(r), static_cast<Uint8>(g),
                    static_cast<Uint8>(b));
}

void clear_screen(Colour colour) { SDL_FillRect(Screen, nullptr, colour); }

void flip_screen() {
  // Headless, nothing is on show: the page sink reads the Screen itself at each wait,
  // and SDL's dummy presentation would cost more than drawing a page.
  if (page_sink != nullptr) return;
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
    // A window shown again or uncovered has lost its pixels (X keeps no copy), and so
    // has one whose first flip came before it was mapped. Nothing is drawn during a
    // wait, so flipping again shows the page of the last flip once more.
    if (event.type == SDL_VIDEOEXPOSE) flip_screen();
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

const ScreenAccess& screen_access() { return pixel_access; }

PixelMemory lock_screen() {
  if (SDL_MUSTLOCK(Screen)) SDL_LockSurface(Screen);
  return {static_cast<std::uint32_t*>(Screen->pixels), Screen->pitch / 4};
}

void unlock_screen() {
  if (SDL_MUSTLOCK(Screen)) SDL_UnlockSurface(Screen);
}

void use_dummy_display() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

void set_page_sink(PageSink sink, void* context, PageSink on_open) {
  page_sink = sink;
  open_sink = on_open;
  page_sink_context = context;
}

// With 8 bits a channel (no loss) SDL_GetRGB is a mask and a shift per channel, done
// here without a call per pixel; other formats go through SDL.
void read_screen_rgb(std::uint8_t* rgb) {
  const PixelMemory m = lock_screen();
  const SDL_PixelFormat* f = Screen->format;
  const bool whole_bytes = f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
  for (int y = 0; y < screen_height; ++y) {
    const std::uint32_t* row = m.base + y * m.pitch;
    for (int x = 0; x < screen_width; ++x, rgb += 3) {
      const std::uint32_t p = row[x];
      if (whole_bytes) {
        rgb[0] = static_cast<std::uint8_t>((p & f->Rmask) >> f->Rshift);
        rgb[1] = static_cast<std::uint8_t>((p & f->Gmask) >> f->Gshift);
        rgb[2] = static_cast<std::uint8_t>((p & f->Bmask) >> f->Bshift);
      } else {
        SDL_GetRGB(p, Screen->format, rgb, rgb + 1, rgb + 2);
      }
    }
  }
  unlock_screen();
}

void draw_into_memory(std::uint32_t* pixels, int pitch_bytes) {
  use_screen_memory(pixels, pitch_bytes);
}
