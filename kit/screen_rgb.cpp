// The Screen read back as RGB, for the page library and tests.
#include "kit/backend.h"
#include "kit/harness.h"
#include "kit/pixels.h"

#include <SDL.h>

namespace {

// Hands `store` every pixel of the Screen, row by row, as its channels. With 8 bits a
// channel (no loss) SDL_GetRGB is a mask and a shift per channel, done here without a
// call per pixel, the masks and shifts in locals: every byte a store writes may alias
// the format, and the compiler would load them again for each pixel. Other formats go
// through SDL.
template <typename Store>
void read_screen(Store store) {
  const PixelMemory m = lock_screen();
  const SDL_PixelFormat* f = open_screen_surface()->format;
  if (f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0) {
    const std::uint32_t r_mask = f->Rmask, g_mask = f->Gmask, b_mask = f->Bmask;
    const int r_shift = f->Rshift, g_shift = f->Gshift, b_shift = f->Bshift;
    for (int y = 0; y < screen_height; ++y) {
      const std::uint32_t* row = m.base + y * m.pitch;
      for (int x = 0; x < screen_width; ++x) {
        const std::uint32_t p = row[x];
        store((p & r_mask) >> r_shift, (p & g_mask) >> g_shift, (p & b_mask) >> b_shift);
      }
    }
  } else {
    for (int y = 0; y < screen_height; ++y) {
      const std::uint32_t* row = m.base + y * m.pitch;
      for (int x = 0; x < screen_width; ++x) {
        std::uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(row[x], f, &r, &g, &b);
        store(r, g, b);
      }
    }
  }
  unlock_screen();
}

}  // namespace

void read_screen_rgb(std::uint8_t* rgb) {
  read_screen([&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    rgb[0] = static_cast<std::uint8_t>(r);
    rgb[1] = static_cast<std::uint8_t>(g);
    rgb[2] = static_cast<std::uint8_t>(b);
    rgb += 3;
  });
}

void read_screen_colours(std::uint32_t* colours) {
  read_screen([&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    *colours++ = r << 16 | g << 8 | b;
  });
}
