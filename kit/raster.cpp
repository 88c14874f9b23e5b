// Integer raster routines: two line walks, circle outline and filled disc. Each sets
// exactly the pixels its walk plots; where it takes a shortcut, the comment says why
// the pixels are the same. Within one call every plot has the same colour, so the
// order of the plots and plotting a pixel twice never change the picture.
#include "kit/raster.h"

#include <algorithm>
#include <cstdlib>

namespace {

void plot_clipped(PixelMemory m, int x, int y, Colour colour) {
  if (on_screen(x, y)) put_pixel(m, x, y, colour);
}

// For walks known to stay on the Screen: no test (a debug build still asserts).
struct PlotAll {
  PixelMemory m;
  Colour colour;
  void operator()(int x, int y) const { put_pixel(m, x, y, colour); }
};

struct PlotOnScreen {
  PixelMemory m;
  Colour colour;
  void operator()(int x, int y) const { plot_clipped(m, x, y, colour); }
};

// Both walks stay inside the rectangle spanned by their end points: every step moves
// one coordinate towards its end value and none goes past it. So when both ends lie on
// the Screen the whole walk does, and its per-pixel test can be left out.
bool ends_on_screen(int x1, int y1, int x2, int y2) {
  return on_screen(x1, y1) && on_screen(x2, y2);
}

// 8-connected: one pixel per step along the longer axis. The error starts at 0, not at
// half the major length, so a line and its reverse may cover different pixels.
template <typename Plot>
void walk_8_connected(int x1, int y1, int x2, int y2, Plot plot) {
  plot(x1, y1);
  const int dx = x2 - x1, dy = y2 - y1;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  int x = x1, y = y1, err = 0;
  if (dx == 0) {
    for (int i = 0; i < ady; ++i) plot(x1, y += sy);
  } else if (dy == 0) {
    for (int i = 0; i < adx; ++i) plot(x += sx, y1);
  } else if (adx == ady) {
    for (int i = 0; i < adx; ++i) plot(x += sx, y += sy);
  } else if (adx > ady) {
    for (int i = 0; i < adx; ++i) {
      err += ady;
      x += sx;
      if (err >= adx) err -= adx, y += sy;
      plot(x, y);
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      err += adx;
      y += sy;
      if (err >= ady) err -= ady, x += sx;
      plot(x, y);
    }
  }
}

// 4-connected staircase: every step moves one coordinate and plots, so a step along
// the shorter axis adds a pixel.
template <typename Plot>
void walk_staircase(int x1, int y1, int x2, int y2, Plot plot) {
  plot(x1, y1);
  const int dx = x2 - x1, dy = y2 - y1;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  int x = x1, y = y1, err = 0;
  if (dx == 0) {
    for (int i = 0; i < ady; ++i) plot(x1, y += sy);
  } else if (dy == 0) {
    for (int i = 0; i < adx; ++i) plot(x += sx, y1);
  } else if (adx == ady) {
    for (int i = 0; i < adx; ++i) {
      plot(x += sx, y);
      plot(x, y += sy);
    }
  } else if (adx > ady) {
    for (int i = 0; i < adx; ++i) {
      plot(x += sx, y);
      err += ady;
      if (err >= adx) err -= adx, plot(x, y += sy);
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      plot(x, y += sy);
      err += adx;
      if (err >= ady) err -= ady, plot(x += sx, y);
    }
  }
}

// The integer walk of the circle and the disc: from the bottom point (cx, cy + r) up to
// the row cy, each step moving x right or y up, whichever keeps |e| smaller (a tie
// moves y). e = (x - cx)² + (y - cy)² - r² throughout. `at` gets each new point.
template <typename AtPoint>
void walk_quadrant(int cx, int cy, int r, AtPoint at) {
  int x = cx;
  int y = cy + r;
  int e = 0;
  while (y > cy) {
    const int ex = e + 2 * (x - cx) + 1;
    const int ey = e - 2 * (y - cy) + 1;
    if (std::abs(ex) < std::abs(ey)) {
      x += 1;
      e = ex;
    } else {
      y -= 1;
      e = ey;
    }
    at(x, y);
  }
}

// Every point of the walk and its mirror images lies within r of the centre on each
// axis, so a circle whose bounding square is on the Screen needs no test.
bool square_on_screen(int cx, int cy, int r) {
  return on_screen(cx - r, cy - r) && on_screen(cx + r, cy + r);
}

template <typename Plot>
void plot_circle(int cx, int cy, int r, Plot plot) {
  plot(cx, cy + r);
  plot(cx, cy - r);
  walk_quadrant(cx, cy, r, [&](int x, int y) {
    const int xm = 2 * cx - x, ym = 2 * cy - y;
    plot(x, y);
    plot(x, ym);
    plot(xm, y);
    plot(xm, ym);
  });
  plot(cx + r, cy);
  plot(cx - r, cy);
}

// The pixels x_from to x_to of row y that lie on the Screen: the per-pixel test of a
// row, made once for the whole span.
void fill_span_clipped(PixelMemory m, int y, int x_from, int x_to, Colour colour) {
  if (y < 0 || y >= screen_height) return;
  x_from = std::max(x_from, 0);
  x_to = std::min(x_to, screen_width - 1);
  if (x_from > x_to) return;
  std::uint32_t* row = m.base + y * m.pitch;
  std::fill(row + x_from, row + x_to + 1, colour);
}

}  // namespace

// A line along an axis plots every pixel from one end to the other, whichever way it
// runs: one span.
void walk_line(PixelMemory m, int x1, int y1, int x2, int y2, Colour colour) {
  if (y1 == y2)
    fill_row(m, y1, std::min(x1, x2), std::max(x1, x2), colour);
  else if (x1 == x2)
    fill_column(m, x1, std::min(y1, y2), std::max(y1, y2), colour);
  else
    walk_8_connected(x1, y1, x2, y2, PlotAll{m, colour});
}

void walk_line_clipped(PixelMemory m, int x1, int y1, int x2, int y2, Colour colour) {
  if (ends_on_screen(x1, y1, x2, y2))
    walk_staircase(x1, y1, x2, y2, PlotAll{m, colour});
  else
    walk_staircase(x1, y1, x2, y2, PlotOnScreen{m, colour});
}

void draw_line(int x1, int y1, int x2, int y2, Colour colour) {
  const PixelMemory m = lock_screen();
  walk_line(m, x1, y1, x2, y2, colour);
  unlock_screen();
}

// Off-Screen pixels are skipped; the walk goes on.
void draw_line_clipped(int x1, int y1, int x2, int y2, Colour colour) {
  const PixelMemory m = lock_screen();
  walk_line_clipped(m, x1, y1, x2, y2, colour);
  unlock_screen();
}

void draw_circle(int cx, int cy, int r, Colour colour) {
  const PixelMemory m = lock_screen();
  if (square_on_screen(cx, cy, r))
    plot_circle(cx, cy, r, PlotAll{m, colour});
  else
    plot_circle(cx, cy, r, PlotOnScreen{m, colour});
  unlock_screen();
}

// The walk's steps redraw the rows y and 2·cy − y from 2·cx − x to x, and x only grows,
// so the last span drawn along a row covers every earlier one. Each row is therefore
// filled once, with its widest span, when the walk leaves it; the middle row, its own
// mirror, once rather than twice.
void fill_disc(int cx, int cy, int r, Colour colour) {
  const PixelMemory m = lock_screen();
  plot_clipped(m, cx, cy + r, colour);
  plot_clipped(m, cx, cy - r, colour);
  bool pending = false;  // a row the walk has reached and not yet filled
  int row_y = 0, row_x = 0;
  auto fill_rows = [&] {
    const int xm = 2 * cx - row_x, ym = 2 * cy - row_y;
    fill_span_clipped(m, row_y, xm, row_x, colour);
    if (ym != row_y) fill_span_clipped(m, ym, xm, row_x, colour);
  };
  walk_quadrant(cx, cy, r, [&](int x, int y) {
    if (pending && y != row_y) fill_rows();
    pending = true;
    row_y = y;
    row_x = x;
  });
  if (pending) fill_rows();
  plot_clipped(m, cx + r, cy, colour);
  plot_clipped(m, cx - r, cy, colour);
  unlock_screen();
}
