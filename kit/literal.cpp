// The literal raster routines: every plot a put_pixel, every stroke a line routine call,
// every call its own lock; nothing is skipped and nothing is remembered between calls.
#include "kit/literal.h"

#include "kit/pixels.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace literal {
namespace {

// Its own bounds test and pixel write, as plain as they come, so that the reference
// shares nothing with the routines checked against it.
bool within_screen(int x, int y) {
  return x >= 0 && x < screen_width && y >= 0 && y < screen_height;
}

void set_pixel(PixelMemory m, int x, int y, Colour colour) {
  assert(within_screen(x, y) && "an unclipped routine reached off the Screen");
  m.base[y * m.pitch + x] = colour;
}

void plot_clipped(PixelMemory m, int x, int y, Colour colour) {
  if (within_screen(x, y)) set_pixel(m, x, y, colour);
}

// Goes from the bottom point (cx, cy + r) to row cy, reporting each point after its move, so
// callers plot the starting point themselves. The move that leaves e nearer zero wins, a tie going
// to y. Around (0, 0) with r = 2 the points are (1, 2), (1, 1), (2, 1), (2, 0); with r of 0 or
// less there are none.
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

using LineRoutine = void (*)(int, int, int, int, Colour);

// Draws the segment, then follows it with t from 0, drawing at each point two strokes at right
// angles, one to each side. Equal ends give L = 0 and just the one point. For (10, 10) to (20, 10)
// with w = 3, strokes run from row 10 to rows 7 and 13: a band 7 pixels wide.
template <LineRoutine line>
void stroke_band(int x1, int y1, int x2, int y2, int w, Colour colour) {
  lock_screen();
  line(x1, y1, x2, y2, colour);
  const int dx = x2 - x1, dy = y2 - y1;
  const float L = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  if (L != 0.0f) {
    // ux stays double while uy is rounded to float, and stroke ends are truncated to whole pixels:
    // changing a type or a rounding here can move pixels that the fast paths are tested against.
    const double ux = static_cast<double>(dx * w) / L;
    const float uy = static_cast<float>(static_cast<double>(dy * w) / L);
    const double a = 1.5707963705062866f;
    const float left_x = static_cast<float>(std::cos(a) * ux - std::sin(a) * uy);
    const float left_y = static_cast<float>(std::sin(a) * ux + std::cos(a) * uy);
    const float right_x = static_cast<float>(std::cos(-a) * ux - std::sin(-a) * uy);
    const float right_y = static_cast<float>(std::sin(-a) * ux + std::cos(-a) * uy);
    float t = 0.0f;
    do {
      const double td = t;
      const float X = static_cast<float>(x1 * (1.0 - td) + x2 * td);
      const float Y = static_cast<float>(y1 * (1.0 - td) + y2 * td);
      const int ix = static_cast<int>(X), iy = static_cast<int>(Y);
      line(ix, iy, static_cast<int>(double{X} - left_x), static_cast<int>(double{Y} - left_y),
           colour);
      line(ix, iy, static_cast<int>(double{X} - right_x), static_cast<int>(double{Y} - right_y),
           colour);
      t = static_cast<float>(td + 0.1 / L);
    } while (t <= 1.0f);
  }
  unlock_screen();
}

}  // namespace

void draw_line(int x1, int y1, int x2, int y2, Colour colour) {
  const PixelMemory m = lock_screen();
  set_pixel(m, x1, y1, colour);
  const int dx = x2 - x1, dy = y2 - y1;
  const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const int adx = std::abs(dx), ady = std::abs(dy);
  int x = x1, y = y1, err = 0;
  if (dx == 0) {
    for (int i = 0; i < ady; ++i) set_pixel(m, x1, y += sy, colour);
  } else if (dy == 0) {
    for (int i = 0; i < adx; ++i) set_pixel(m, x += sx, y1, colour);
  } else if (adx == ady) {
    for (int i = 0; i < adx; ++i) set_pixel(m, x += sx, y += sy, colour);
  } else if (adx > ady) {
    // From (0, 0) to (5, 2) err runs 2, 4, 6 less 5, 3, 5 less 5, so y moves at the third and
    // fifth steps: (1, 0), (2, 0), (3, 1), (4, 1), (5, 2).
    for (int i = 0; i < adx; ++i) {
      err += ady;
      x += sx;
      if (err >= adx) err -= adx, y += sy;
      set_pixel(m, x, y, colour);
    }
  } else {
    for (int i = 0; i < ady; ++i) {
      err += adx;
      y += sy;
      if (err >= ady) err -= ady, x += sx;
      set_pixel(m, x, y, colour);
    }
  }
  unlock_screen();
}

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
    // x is plotted before err is tested, so each move of y adds a pixel: (0, 0) to (5, 2) also
    // sets (3, 0) and (5, 1), which draw_line leaves out.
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
  // The walk need not reach the side points: with r = 1 a tie takes it straight to the centre, and
  // these two plots alone set the pixels left and right of it.
  plot_clipped(m, cx + r, cy, colour);
  plot_clipped(m, cx - r, cy, colour);
  unlock_screen();
}

// Each step fills a whole span and its mirror, so a row is filled again, wider, while x grows.
// With r = 2 the rows come out 3, 5, 5, 5 and 3 pixels wide.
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

void draw_thick_line(int x1, int y1, int x2, int y2, int w, Colour colour) {
  stroke_band<literal::draw_line>(x1, y1, x2, y2, w, colour);
}

void draw_thick_line_clipped(int x1, int y1, int x2, int y2, int w, Colour colour) {
  // Slanted strokes are staircases here, so this band can set corner pixels that the plain one
  // does not.
  stroke_band<literal::draw_line_clipped>(x1, y1, x2, y2, w, colour);
}

}  // namespace literal
