// The page on a screen of any size, as full screen (or a window the window manager has
// resized) shows it: where the page goes and at what size, where the caption goes, and
// the page's pixels enlarged to that size. The viewer, the frame exporter and the tests
// all lay out and enlarge a screen's page through these.
#pragma once
#include <cstddef>
#include <cstdint>

struct Area {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

struct ScreenLayout {
  int width = 0, height = 0;  // the screen
  Area page;                  // where the 800 × 600 page goes, at its enlarged size
  int factor = 0;             // the whole factor it is enlarged by; 0: by a fraction, smoothly
  Area caption;               // the margin the caption is drawn in; empty: none
  bool beside = false;        // the margin is a column beside the page, not a strip below it
  int text_size = 0;          // the caption's letters, in pixels
};

// The page as large as the screen holds it at 4:3, or (`whole_pixels`) at the largest
// whole factor; with `caption`, room left for the caption: the margin beside the page
// on a wide screen, below it on a tall one, and where neither is wide enough, the page
// fitted smaller so that a strip below it is.
ScreenLayout lay_out_screen(int width, int height, bool whole_pixels, bool caption);

// Sharp then smooth: `from` enlarged by nearest neighbour to the next whole factor at
// or above the size, then reduced to `to_width` × `to_height` by the average over the
// area each pixel of `to` covers. Each byte of a 32-bit word is a channel of its own, so
// both sides only need the same pixel format. Rows are `stride` words apart.
void scale_smoothly(const std::uint32_t* from, std::size_t from_stride, int from_width,
                    int from_height, std::uint32_t* to, std::size_t to_stride, int to_width,
                    int to_height);

// The screen's colour around the page: dark, neutral, in no page.
constexpr std::uint32_t border_rgb = 0x202020;
// The caption's letters, light on the border.
constexpr std::uint32_t caption_ink_rgb = 0xd8d8d8;
