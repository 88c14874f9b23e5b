// Test support: the drawings on a page found by their pixels alone, as connected
// components (8-connected) of the pixels a test picks, with their bounding boxes.
#pragma once
#include "tests/support/pages.h"

#include <functional>
#include <vector>

struct Component {
  int pixels = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// Every component of the pixels for which `picked` holds, in the order of their first
// pixels, row by row.
std::vector<Component> find_components(const RgbImage& page,
                                       const std::function<bool(const Rgb&)>& picked);
// The page's drawings (its components of pixels other than white) at least `width` ×
// `height` in size: the thumbnails of a sheet, apart from the letters of its labels.
std::vector<Component> drawings_at_least(const RgbImage& page, int width, int height);
