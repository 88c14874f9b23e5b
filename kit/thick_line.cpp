// Thick line: the segment, then from a sample every tenth of a pixel two strokes of
// length w at right angles to it, one to each side.
#include "kit/raster.h"

#include <cmath>

namespace {

using LineRoutine = void (*)(int, int, int, int, Colour);

// The rotation is by the float nearest to π/2, not by π/2: cos a is -4.37e-8, not 0,
// and that residue decides the last pixel of a stroke whenever an offset is whole.
constexpr float quarter_turn = 1.5707963705062866f;

// Which precision holds each value decides pixels: the samples and stroke ends are
// truncated, so a last bit can move one. L, uy, the offsets, t and the sample are
// single precision; ux and every intermediate sum or product are double.
template <LineRoutine line>
void stroke_band(int x1, int y1, int x2, int y2, int w, Colour colour) {
  lock_screen();  // held across all strokes; the line routines' own locks nest
  line(x1, y1, x2, y2, colour);
  const int dx = x2 - x1, dy = y2 - y1;
  const float L = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
  if (L != 0.0f) {
    const double ux = static_cast<double>(dx * w) / L;
    const float uy = static_cast<float>(static_cast<double>(dy * w) / L);
    const double a = quarter_turn;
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

void draw_thick_line(int x1, int y1, int x2, int y2, int w, Colour colour) {
  stroke_band<draw_line>(x1, y1, x2, y2, w, colour);
}

void draw_thick_line_clipped(int x1, int y1, int x2, int y2, int w, Colour colour) {
  stroke_band<draw_line_clipped>(x1, y1, x2, y2, w, colour);
}
