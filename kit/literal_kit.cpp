// The literal plain line and thick lines under the kit's own names (kit/kit.h), for the
// library kit_literal: with plain_routines.cpp, what a second build of the exporter and
// of the bench's runs links in place of fast_paths.cpp.
#include "kit/kit.h"
#include "kit/literal.h"

void draw_line(int x1, int y1, int x2, int y2, Colour colour) {
  literal::draw_line(x1, y1, x2, y2, colour);
}

void draw_thick_line(int x1, int y1, int x2, int y2, int w, Colour colour) {
  literal::draw_thick_line(x1, y1, x2, y2, w, colour);
}

void draw_thick_line_clipped(int x1, int y1, int x2, int y2, int w, Colour colour) {
  literal::draw_thick_line_clipped(x1, y1, x2, y2, w, colour);
}
