// The Screen read back as RGB, or in its few colours, for the page library and tests.
#include "kit/backend.h"
#include "kit/harness.h"
#include "kit/pixels.h"

#include <SDL.h>

#include <array>
#include <cstring>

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

namespace {

// A Screen word as 0xRRGGBB, the format's masks and shifts read afresh: called once
// for each new word a page holds, not per pixel.
std::uint32_t colour_of(std::uint32_t word, const SDL_PixelFormat* f) {
  std::uint8_t r = 0, g = 0, b = 0;
  SDL_GetRGB(word, f, &r, &g, &b);
  return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

// The Screen words seen so far and the palette positions they stand for. Two words of
// one colour (bits SDL ignores) share its position; past `words.size()` distinct
// words, a new one is looked up by its colour each time it comes.
struct WordIndex {
  std::array<std::uint32_t, 256> words;
  std::array<std::uint8_t, 256> positions;
  int count = 0;
};

// The palette position of `word`, the colour added where it is new; -1 past 256.
int position_of(std::uint32_t word, const SDL_PixelFormat* f, WordIndex& seen,
                std::uint32_t* palette, int& colours) {
  for (int k = 0; k < seen.count; ++k)
    if (seen.words[k] == word) return seen.positions[k];
  const std::uint32_t colour = colour_of(word, f);
  int k = 0;
  while (k < colours && palette[k] != colour) ++k;
  if (k == colours) {
    if (colours == 256) return -1;
    palette[colours++] = colour;
  }
  if (seen.count < static_cast<int>(seen.words.size())) {
    seen.words[seen.count] = word;
    seen.positions[seen.count++] = static_cast<std::uint8_t>(k);
  }
  return k;
}

// Four Screen words in one vector: GCC keeps it in the machine's vector registers
// (SSE2 on amd64), or in plain words where there are none. A loop over a block's words
// compiled to one word at a time.
using Lanes = std::uint32_t __attribute__((vector_size(16)));
using Halves = std::uint64_t __attribute__((vector_size(16)));
constexpr int lanes = 4;
constexpr int block = 2 * lanes;  // the words looked at together

Lanes load_lanes(const std::uint32_t* words) {
  Lanes v;
  std::memcpy(&v, words, sizeof v);
  return v;
}

bool none_set(Lanes v) {
  const Halves h = reinterpret_cast<Halves>(v);
  return (h[0] | h[1]) == 0;
}

// Whether the block of words from `words` on are all `word`.
bool all_are(const std::uint32_t* words, std::uint32_t word) {
  return none_set((load_lanes(words) ^ word) | (load_lanes(words + lanes) ^ word));
}

// Whether the block of words from `words` on is the same as the one from `other` on.
bool same_block(const std::uint32_t* words, const std::uint32_t* other) {
  return none_set((load_lanes(words) ^ load_lanes(other)) |
                  (load_lanes(words + lanes) ^ load_lanes(other + lanes)));
}

}  // namespace

int read_screen_indices(std::uint8_t* indices, std::uint32_t* palette) {
  static_assert(screen_width % block == 0);
  const PixelMemory m = lock_screen();
  const SDL_PixelFormat* f = open_screen_surface()->format;
  WordIndex seen;
  int colours = 0;
  // Runs of one word make up nearly every row, and many rows repeat the one above: a
  // row that does takes the positions of the row above. Otherwise the last word is
  // checked first, a block at a time, then the block above; only a block unlike both
  // is looked at word by word.
  std::uint32_t last = m.base[0];
  int last_position = position_of(last, f, seen, palette, colours);
  for (int y = 0; y < screen_height; ++y) {
    const std::uint32_t* row = m.base + y * m.pitch;
    if (y > 0 && std::memcmp(row, row - m.pitch, screen_width * sizeof *row) == 0) {
      std::memcpy(indices, indices - screen_width, screen_width);
      indices += screen_width;
      continue;
    }
    for (int x = 0; x < screen_width; x += block, indices += block) {
      if (all_are(row + x, last)) {
        std::memset(indices, last_position, block);
        continue;
      }
      if (y > 0 && same_block(row + x, row + x - m.pitch)) {
        std::memcpy(indices, indices - screen_width, block);
        continue;
      }
      for (int i = 0; i < block; ++i) {
        const std::uint32_t word = row[x + i];
        if (word != last) {
          last_position = position_of(word, f, seen, palette, colours);
          if (last_position < 0) {
            unlock_screen();
            return -1;
          }
          last = word;
        }
        indices[i] = static_cast<std::uint8_t>(last_position);
      }
    }
  }
  unlock_screen();
  return colours;
}
