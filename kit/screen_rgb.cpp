// The Screen read back as RGB, for the page library and tests.
#include "kit/backend.h"
#include "kit/harness.h"
#include "kit/raster.h"

#include <SDL.h>

// With 8 bits a channel (no loss) SDL_GetRGB is a mask and a shift per channel, done
// here without a call per pixel; other formats go through SDL.
void read_screen_rgb(std::uint8_t* rgb) {
  const PixelMemory m = lock_screen();
  const SDL_PixelFormat* f = open_screen_surface()->format;
  if (f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0) {
    // The masks and shifts in locals: every byte written may alias the format, and the
    // compiler would load them again for each pixel.
    const std::uint32_t r_mask = f->Rmask, g_mask = f->Gmask, b_mask = f->Bmask;
    const int r_shift = f->Rshift, g_shift = f->Gshift, b_shift = f->Bshift;
    for (int y = 0; y < screen_height; ++y) {
      const std::uint32_t* row = m.base + y * m.pitch;
      for (int x = 0; x < screen_width; ++x, rgb += 3) {
        const std::uint32_t p = row[x];
        rgb[0] = static_cast<std::uint8_t>((p & r_mask) >> r_shift);
        rgb[1] = static_cast<std::uint8_t>((p & g_mask) >> g_shift);
        rgb[2] = static_cast<std::uint8_t>((p & b_mask) >> b_shift);
      }
    }
  } else {
    for (int y = 0; y < screen_height; ++y) {
      const std::uint32_t* row = m.base + y * m.pitch;
      for (int x = 0; x < screen_width; ++x, rgb += 3) SDL_GetRGB(row[x], f, rgb, rgb + 1, rgb + 2);
    }
  }
  unlock_screen();
}
