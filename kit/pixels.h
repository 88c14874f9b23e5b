// Kit-internal: the Screen's pixel memory, for the code that writes or reads it directly
// (the raster routines, the literal rendering, the Screen's readers). display.cpp holds
// the Screen and defines these.
#pragma once
#include "kit/kit.h"

#include <cstddef>

struct PixelMemory {
  std::uint32_t* base;    // pixel (0, 0)
  std::ptrdiff_t pitch;   // words from one row to the next
};

// Locks the Screen where SDL requires it (calls nest) and returns its pixels.
PixelMemory lock_screen();
void unlock_screen();
