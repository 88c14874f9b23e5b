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

// The Screen's pixels as the display context last set it up, and whether SDL wants it
// locked around direct access. Most Screens never need the lock (the kit's own image,
// the dummy driver's surface), and then a routine costs no SDL call to get at its pixels.
struct ScreenAccess {
  PixelMemory pixels;
  bool must_lock;
};
const ScreenAccess& screen_access();

inline PixelMemory begin_drawing() {
  const ScreenAccess& a = screen_access();
  return a.must_lock ? lock_screen() : a.pixels;
}

inline void end_drawing() {
  if (screen_access().must_lock) unlock_screen();
}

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

// The two line walks on pixels already at hand, for routines that draw many lines in
// one call (the thick line's strokes).
void walk_line(PixelMemory m, int x1, int y1, int x2, int y2, Colour colour);
void walk_line_clipped(PixelMemory m, int x1, int y1, int x2, int y2, Colour colour);
