// Kit-internal: what the kit keeps from one call to the next, in one place. The display
// context sets it up when the Screen opens and takes it down when it closes; the raster
// routines read the Screen's pixels from it and keep their caches in it.
#pragma once
#include "kit/raster.h"
#include "kit/thick_line.h"

struct KitState {
  ScreenAccess screen;            // the open Screen's pixels; none while it is closed
  thick_line::Caches strokes;     // emptied whenever a Screen opens
  bool literal = false;           // draw literally; set by the caller, kept across Screens
};

KitState& kit_state();

// The same state, bound once as the program starts: the raster routines read the
// literal switch and the Screen's pixels on every call, and a load costs less than a
// call into the display context. Nothing draws before main, so it is always bound.
inline KitState& the_kit_state = kit_state();
