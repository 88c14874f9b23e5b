// The literal rendering under the kit's own names (kit/kit.h), for the library
// kit_literal: what a second build of the programs and the exporter links in place of
// raster.cpp and thick_line.cpp.
#include "kit/kit.h"
#include "kit/literal.h"

void draw_line(int x1, int y1, int x2, int y2, Colour colour) {
  literal::draw_line(x1, y1, x2, y2, colour);
}

void draw_line_clipped(int x1, int y1, int x2, int y2, Colour colour) {
  literal::draw_line_clipped(x1, y1, x2, y2, colour);
}

void draw_circle(int cx, int cy, int r, Colour colour) { literal::draw_circle(cx, cy, r, colour); }

void fill_disc(int cx, int cy, int r, Colour colour) { literal::fill_disc(cx, cy, r, colour); }

void draw_thick_line(int x1, int y1, int x2, int y2, int w, Colour colour) {
  literal::draw_thick_line(x1, y1, x2, y2, w, colour);
}

void draw_thick_line_clipped(int x1, int y1, int x2, int y2, int w, Colour colour) {
  literal::draw_thick_line_clipped(x1, y1, x2, y2, w, colour);
}
