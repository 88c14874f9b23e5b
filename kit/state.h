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
