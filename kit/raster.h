// Kit-internal access to the Screen's pixel memory for the raster routines.
#pragma once
#include "kit/kit.h"
#include <cassert>
#include <cstddef>

struct PixelMemory {
  std::uint32_t* base;    // pixel (0, 0)
  std::ptrdiff_t pitch;   // words from one row to the next
};

// Locks the Screen where SDL requires it (calls nest) and returns its pixels.
PixelMemory lock_screen();
void unlock_screen();

inline bool on_screen(int x, int y) {
  return x >= 0 && x < screen_width && y >= 0 && y < screen_height;
}

// Checks nothing in a release build: the unclipped routines are only ever given points
// that keep every pixel on the Screen, and a debug build makes sure of it.
inline void put_pixel(PixelMemory m, int x, int y, Colour colour) {
  assert(on_screen(x, y) && "an unclipped routine reached off the Screen");
  m.base[y * m.pitch + x] = colour;
}
