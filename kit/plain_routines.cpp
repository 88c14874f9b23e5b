// The kit's clipped lines, circles and discs are the literal rendering's own: no shortcut
// taken in them changed a figure anyone meets (the export of every page took 0.4% more
// instructions without any of the kit's shortcuts but the thick line's and the plain
// line's along an axis), so there is one way of drawing them, kit/literal.cpp. Built
// into both kit_raster and kit_literal, which are never linked together.
#include "kit/kit.h"
#include "kit/literal.h"

void draw_line_clipped(int x1, int y1, int x2, int y2, Colour colour) {
  literal::draw_line_clipped(x1, y1, x2, y2, colour);
}

void draw_circle(int cx, int cy, int r, Colour colour) { literal::draw_circle(cx, cy, r, colour); }

void fill_disc(int cx, int cy, int r, Colour colour) { literal::fill_disc(cx, cy, r, colour); }
