// Integer raster routines: two line walks, circle outline and filled disc.
#include "kit/raster.h"

#include <cstdlib>

namespace {

void plot_clipped(PixelMemory m, int x, int y, Colour colour) {
  if (on_screen(x, y)) put_pixel(m, x, y, colour);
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

}  // namespace

Colour get_pixel(int x, int y) {
  const PixelMemory m = lock_screen();
  const Colour c = m.base[y * m.pitch + x];
  unlock_screen();
  return c;
}

// 8-connected: one pixel per step along the longer axis. The error starts at 0, not at
// half the major length, so a line and its reverse may cover different pixels.
void draw_line(int x1, int y1, int x2, int y2, Colour colour) {
  const PixelMemory m = lock_screen();
  put_pixel(m, x1, y1, colour);
  const int dx = x2 - x1, dy = y2 - y1;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  int x = x1, y = y1, err = 0;
  if (dx == 0) {
    for (int i = 0; i < ady; ++i) put_pixel(m, x1, y += sy, colour);
  } else if (dy == 0) {
    for (int i = 0; i < adx; ++i) put_pixel(m, x += sx, y1, colour);
  } else if (adx == ady) {
    for (int i = 0; i < adx; ++i) put_pixel(m, x += sx, y += sy, colour);
  } else if (adx > ady) {
    for (int i = 0; i < adx; ++i) {
      err += ady;
      x += sx;
      if (err >= adx) err -= adx, y += sy;
      put_pixel(m, x, y, colour);
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      err += adx;
      y += sy;
      if (err >= ady) err -= ady, x += sx;
      put_pixel(m, x, y, colour);
    }
  }
  unlock_screen();
}

// 4-connected staircase: every step moves one coordinate and plots, so a step along
// the shorter axis adds a pixel. Off-Screen pixels are skipped; the walk goes on.
void draw_line_clipped(int x1, int y1, int x2, int y2, Colour colour) {
  const PixelMemory m = lock_screen();
  plot_clipped(m, x1, y1, colour);
  const int dx = x2 - x1, dy = y2 - y1;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  int x = x1, y = y1, err = 0;
  if (dx == 0) {
    for (int i = 0; i < ady; ++i) plot_clipped(m, x1, y += sy, colour);
  } else if (dy == 0) {
    for (int i = 0; i < adx; ++i) plot_clipped(m, x += sx, y1, colour);
  } else if (adx == ady) {
    for (int i = 0; i < adx; ++i) {
      plot_clipped(m, x += sx, y, colour);
      plot_clipped(m, x, y += sy, colour);
    }
  } else if (adx > ady) {
    for (int i = 0; i < adx; ++i) {
      plot_clipped(m, x += sx, y, colour);
      err += ady;
      if (err >= adx) err -= adx, plot_clipped(m, x, y += sy, colour);
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      plot_clipped(m, x, y += sy, colour);
      err += adx;
      if (err >= ady) err -= ady, plot_clipped(m, x += sx, y, colour);
    }
  }
  unlock_screen();
}

void draw_circle(int cx, int cy, int r, Colour colour) {
  const PixelMemory m = lock_screen();
  plot_clipped(m, cx, cy + r, colour);
  plot_clipped(m, cx, cy - r, colour);
  walk_quadrant(cx, cy, r, [&](int x, int y) {
    const int xm = 2 * cx - x, ym = 2 * cy - y;
    plot_clipped(m, x, y, colour);
    plot_clipped(m, x, ym, colour);
    plot_clipped(m, xm, y, colour);
    plot_clipped(m, xm, ym, colour);
  });
  plot_clipped(m, cx + r, cy, colour);
  plot_clipped(m, cx - r, cy, colour);
  unlock_screen();
}

// Each walk step redraws the rows y and its mirror in full, so a row is drawn again
// every time x moves along it; the middle row comes last, from the walk's final step.
void fill_disc(int cx, int cy, int r, Colour colour) {
  const PixelMemory m = lock_screen();
  plot_clipped(m, cx, cy + r, colour);
  plot_clipped(m, cx, cy - r, colour);
  walk_quadrant(cx, cy, r, [&](int x, int y) {
    const int xm = 2 * cx - x, ym = 2 * cy - y;
    for (int i = xm; i <= x; ++i) plot_clipped(m, i, y, colour);
    for (int i = xm; i <= x; ++i) plot_clipped(m, i, ym, colour);
  });
  plot_clipped(m, cx + r, cy, colour);
  plot_clipped(m, cx - r, cy, colour);
  unlock_screen();
}
