/*
 * Finds the separate drawings on a page by flood fill. One pass marks the wanted pixels, then a
 * scan in row order starts a component at each mark still standing and spreads to its eight
 * neighbours, growing the bounding box. The size filter runs the same search over the non-white
 * pixels.
 */
#include "tests/support/components.h"

#include <algorithm>
#include <cstddef>

std::vector<Component> find_components(const RgbImage& page,
                                       const std::function<bool(const Rgb&)>& picked) {
  const int w = page.width, h = page.height;
  std::vector<char> wanted(static_cast<std::size_t>(w) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      wanted[static_cast<std::size_t>(y) * w + x] = picked(pixel_at(page, x, y));
  std::vector<Component> found;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!wanted[start]) continue;
    Component c{0, start % w, start / w, start % w, start / w};
    wanted[start] = 0;
    stack.push_back(start);
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      const int x = at % w, y = at / w;
      c.pixels += 1;
      c.left = std::min(c.left, x), c.right = std::max(c.right, x);
      c.top = std::min(c.top, y), c.bottom = std::max(c.bottom, y);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const int next = ny * w + nx;
          if (!wanted[next]) continue;
          // Cleared when pushed, not when popped, so a pixel with several neighbours in the
          // component is stacked and counted once.
          wanted[next] = 0;
          stack.push_back(next);
        }
    }
    found.push_back(c);
  }
  return found;
}

std::vector<Component> drawings_at_least(const RgbImage& page, int width, int height) {
  std::vector<Component> large;
  // Both sides must reach the minimum; a box from 10 to 49 is 40 wide, as its edges are inclusive.
  for (const Component& c : find_components(page, [](const Rgb& c) { return c != rgb_white; }))
    if (c.width() >= width && c.height() >= height) large.push_back(c);
  return large;
}
