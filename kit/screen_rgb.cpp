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
        SDL_GetRGB(p, f, rgb, rgb + 1, rgb + 2);
      }
    }
  }
  unlock_screen();
}
