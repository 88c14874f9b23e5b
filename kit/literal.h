// The raster routines drawn the straightforward way: one line routine call per stroke,
// one pixel write per plot and a lock per primitive, each walk exactly as the algorithm
// reads. The kit's clipped lines, circles and discs are these (kit/plain_routines.cpp);
// its fast paths (kit/fast_paths.cpp) are tested against these, pixel for pixel, and
// the benchmark's baseline is these: called by these names beside the kit's, or, through
// the library kit_literal, as the kit's own routines in a second build of the exporter
// and of the bench's runs.
#pragma once
#include "kit/kit.h"

namespace literal {

void draw_line(int x1, int y1, int x2, int y2, Colour colour);
void draw_line_clipped(int x1, int y1, int x2, int y2, Colour colour);
void draw_circle(int cx, int cy, int r, Colour colour);
void fill_disc(int cx, int cy, int r, Colour colour);
void draw_thick_line(int x1, int y1, int x2, int y2, int w, Colour colour);
void draw_thick_line_clipped(int x1, int y1, int x2, int y2, int w, Colour colour);

}  // namespace literal
