// The page on a screen of any size: its place and the caption's, and its pixels
// enlarged sharp then smooth.
#include "presenter/full_screen.h"

#include "kit/desktop.h"
#include "kit/kit.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int least_column = 140;   // the narrowest margin beside the page a caption takes
constexpr int strip_lines = 2;      // the lines a strip below the page holds
constexpr int letters_per_column = 7;  // a column's width over its text size, at least

// Letters readable from the back of a room: a fraction of the screen's height.
int text_size_for(int height) { return std::clamp(height / 45, 14, 48); }

// The strip below the page: its lines and a margin round them.
int strip_height(int text_size) { return (strip_lines + 1) * text_size; }

// The largest page `width` × `height` holds at 4:3, or at a whole factor.
Area fit_page(int width, int height, bool whole_pixels, int& factor) {
  if (whole_pixels) {
    factor = fitting_factor(width, height);
    return {0, 0, screen_width * factor, screen_height * factor};
  }
  const int k = std::max(1, std::min(width / 4, height / 3));  // 800 × 600 is 4:3
  const int whole = screen_width / 4;
  factor = k % whole == 0 ? k / whole : 0;
  return {0, 0, 4 * k, 3 * k};
}

Area centred(Area page, int width, int height) {
  page.x = (width - page.width) / 2;
  page.y = (height - page.height) / 2;
  return page;
}

}  // namespace

ScreenLayout lay_out_screen(int width, int height, bool whole_pixels, bool caption) {
  ScreenLayout l;
  l.width = width, l.height = height;
  l.page = centred(fit_page(width, height, whole_pixels, l.factor), width, height);
  if (!caption) return l;
  l.text_size = text_size_for(height);
  const int side = l.page.x;
  if (side >= least_column) {
    l.beside = true;
    l.caption = {0, l.page.y, side, l.page.height};
    l.text_size = std::min(l.text_size, side / letters_per_column);
    return l;
  }
  const int strip = strip_height(l.text_size);
  if (height - l.page.y - l.page.height < strip) {  // fitted smaller, above the strip
    int factor = 0;
    const Area smaller = fit_page(width, height - strip, whole_pixels, factor);
    if (smaller.height > height - strip) return l;  // not even the page at factor 1: no caption
    l.page = centred(smaller, width, height - strip);
    l.factor = factor;
  }
  const int bottom = l.page.y + l.page.height;
  if (height - bottom >= l.text_size) l.caption = {0, bottom, width, height - bottom};
  return l;
}

namespace {

// What each pixel along one side of the reduced picture takes from the pixels of the
// original: `count` of them from `first`, each by its weight in `weights` from `at`.
struct Taps {
  std::vector<int> first, count, at;
  std::vector<std::uint32_t> weights;
  std::uint32_t total = 0;  // the weights of every pixel add up to this
};

// Enlarging by a whole factor F makes each original pixel F pixels wide; the reduced
// pixel o covers [o·F·n/m, (o+1)·F·n/m) of those (n pixels to m). Counted in 1/m of an
// enlarged pixel, every bound is a multiple of F, so the factor divides out of every
// weight: original pixel i weighs the overlap of [o·n, (o+1)·n) with [i·m, (i+1)·m).
Taps taps_for(int n, int m) {
  Taps t;
  t.total = static_cast<std::uint32_t>(n);
  for (int o = 0; o < m; ++o) {
    const long long start = static_cast<long long>(o) * n, end = start + n;
    const int first = static_cast<int>(start / m), last = static_cast<int>((end - 1) / m);
    t.first.push_back(first);
    t.count.push_back(last - first + 1);
    t.at.push_back(static_cast<int>(t.weights.size()));
    for (int i = first; i <= last; ++i) {
      const long long from = std::max(start, static_cast<long long>(i) * m);
      const long long to = std::min(end, static_cast<long long>(i + 1) * m);
      t.weights.push_back(static_cast<std::uint32_t>(to - from));
    }
  }
  return t;
}

// Rounded division by a fixed divisor as a multiplication and a shift, exact for every
// numerator below 256 times the divisor while the divisor is below 2^23.
struct Divider {
  std::uint64_t multiplier;
  std::uint64_t half;
  static constexpr int shift = 55;
  explicit Divider(std::uint64_t d)
      : multiplier(((std::uint64_t{1} << shift) + d - 1) / d), half(d / 2) {}
  std::uint32_t rounded(std::uint64_t numerator) const {
    return static_cast<std::uint32_t>(((numerator + half) * multiplier) >> shift);
  }
};

// One original row, reduced across: four channel sums a pixel, not yet divided.
void reduce_row(const std::uint32_t* row, const Taps& across, std::vector<std::uint32_t>& sums) {
  const int width = static_cast<int>(across.first.size());
  sums.assign(static_cast<std::size_t>(width) * 4, 0);
  for (int x = 0; x < width; ++x) {
    std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    const std::uint32_t* w = &across.weights[across.at[x]];
    const std::uint32_t* p = row + across.first[x];
    for (int t = 0; t < across.count[x]; ++t) {
      s0 += w[t] * (p[t] & 0xff);
      s1 += w[t] * (p[t] >> 8 & 0xff);
      s2 += w[t] * (p[t] >> 16 & 0xff);
      s3 += w[t] * (p[t] >> 24);
    }
    std::uint32_t* out = &sums[static_cast<std::size_t>(x) * 4];
    out[0] = s0, out[1] = s1, out[2] = s2, out[3] = s3;
  }
}

}  // namespace

void scale_smoothly(const std::uint32_t* from, std::size_t from_stride, int from_width,
                    int from_height, std::uint32_t* to, std::size_t to_stride, int to_width,
                    int to_height) {
  if (from_width <= 0 || from_height <= 0 || to_width <= 0 || to_height <= 0) return;
  const Taps across = taps_for(from_width, to_width), down = taps_for(from_height, to_height);
  const Divider divide(std::uint64_t{across.total} * down.total);
  // Each original row reduced across once, kept while a row of `to` still needs it.
  std::vector<std::vector<std::uint32_t>> reduced(static_cast<std::size_t>(from_height));
  for (int y = 0; y < to_height; ++y) {
    const int first = down.first[y], count = down.count[y];
    for (int j = first; j < first + count; ++j)
      if (reduced[j].empty()) reduce_row(from + static_cast<std::size_t>(j) * from_stride, across, reduced[j]);
    if (first > 0) std::vector<std::uint32_t>().swap(reduced[first - 1]);
    const std::uint32_t* w = &down.weights[down.at[y]];
    std::uint32_t* out = to + static_cast<std::size_t>(y) * to_stride;
    for (int x = 0; x < to_width; ++x) {
      std::uint64_t c[4] = {0, 0, 0, 0};
      for (int t = 0; t < count; ++t) {
        const std::uint32_t* s = &reduced[first + t][static_cast<std::size_t>(x) * 4];
        for (int k = 0; k < 4; ++k) c[k] += std::uint64_t{w[t]} * s[k];
      }
      out[x] = divide.rounded(c[0]) | divide.rounded(c[1]) << 8 | divide.rounded(c[2]) << 16 |
               divide.rounded(c[3]) << 24;
    }
  }
}
