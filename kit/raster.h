// Kit-internal: what the kit's raster routines (raster.cpp, thick_line.cpp) share.
#pragma once
#include "kit/pixels.h"

#include <cassert>

// One unsigned comparison per axis: a negative coordinate wraps past the bound.
inline bool on_screen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(screen_width) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(screen_height);
}

// Checks nothing in a release build: the unclipped routines are only ever given points
// that keep every pixel on the Screen, and a debug build makes sure of it.
inline void put_pixel(PixelMemory m, int x, int y, Colour colour) {
  assert(on_screen(x, y) && "an unclipped routine reached off the Screen");
  m.base[y * m.pitch + x] = colour;
}

// The pixels lo to hi (lo <= hi, or none) of a row or a column, all on the Screen: one
// address step per pixel, no product. A debug build checks both ends, and so every pixel.
inline void fill_row(PixelMemory m, int y, int x_lo, int x_hi, Colour colour) {
  if (x_lo > x_hi) return;
  assert(on_screen(x_lo, y) && on_screen(x_hi, y) && "an unclipped routine reached off the Screen");
  std::uint32_t* const row = m.base + y * m.pitch;
  for (int x = x_lo; x <= x_hi; ++x) row[x] = colour;
}

inline void fill_column(PixelMemory m, int x, int y_lo, int y_hi, Colour colour) {
  if (y_lo > y_hi) return;
  assert(on_screen(x, y_lo) && on_screen(x, y_hi) && "an unclipped routine reached off the Screen");
  std::uint32_t* p = m.base + y_lo * m.pitch + x;
  for (int y = y_lo; y <= y_hi; ++y, p += m.pitch) *p = colour;
}

// The two line walks on pixels already at hand, for routines that draw many lines in
// one call (the thick line's strokes).
void walk_line(PixelMemory m, int x1, int y1, int x2, int y2, Colour colour);
void walk_line_clipped(PixelMemory m, int x1, int y1, int x2, int y2, Colour colour);
