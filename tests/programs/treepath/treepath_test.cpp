// treepath: the parent table, the ancestor chains and their tail, and the two pages.
#include "programs/treepath/treepath.h"

#include "kit/harness.h"
#include "kit/kit.h"
#include "tests/support/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using treepath::AncestorChain;
using treepath::VertexTable;

struct Point {
  int x, y;
};

// The tree as it should stand: where each vertex is drawn, and its parent (the root's
// entry is 0).
constexpr std::array<Point, treepath::vertex_count> position = {{
    {320, 50},
    {220, 140}, {370, 140},
    {120, 230}, {270, 230}, {420, 230}, {570, 230}, {720, 230},
    {120, 320}, {270, 320}, {420, 320}, {570, 320}, {720, 320},
    {120, 410}, {270, 410}, {420, 410},
    {120, 500}, {270, 500}, {420, 500},
}};
constexpr VertexTable parent_of = {0, 0, 0, 1, 1, 2, 2, 2, 4, 4, 4, 6, 6, 10, 10, 11, 14, 14, 14};

constexpr Rgb rgb_blue{0, 0, 250};

VertexTable program_parent_table() {
  VertexTable child_count{};
  treepath::ChildRows children{};
  treepath::fill_child_lists(child_count, children);
  VertexTable parent;
  parent.fill(-1);  // a table built over old values must still come out whole
  treepath::build_parent_table(child_count, children, parent);
  return parent;
}

// The chain of s with every position the builder does not write left at -1.
AncestorChain chain_of(const VertexTable& parent, int s, int& length) {
  AncestorChain chain;
  chain.fill(-1);
  length = treepath::build_ancestor_chain(parent, s, chain);
  return chain;
}

TEST(TreepathChains, ParentTableIsTheTreesParentColumn) {
  EXPECT_EQ(program_parent_table(), parent_of);
}

TEST(TreepathChains, ChainRunsFromTheVertexUpToTheRoot) {
  const VertexTable parent = program_parent_table();
  const struct {
    int s;
    std::vector<int> entries;  // positions 1 to the length
  } cases[] = {
      {3, {3, 1, 0}},
      {18, {18, 14, 10, 4, 1, 0}},
      {0, {0, 0}},  // the root's parent entry is itself, 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    int n = 0;
    const AncestorChain chain = chain_of(parent, c.s, n);
    ASSERT_EQ(n, static_cast<int>(c.entries.size()));
    EXPECT_EQ(std::vector<int>(chain.begin() + 1, chain.begin() + 1 + n), c.entries);
    EXPECT_EQ(chain[0], -1) << "position 0 is never used";
  }
}

// When one end is an ancestor of the other, its whole chain is in the tail; position 0
// of each chain is set to what a comparison running past position 1 would meet there,
// so such a read would lengthen the tail.
TEST(TreepathChains, CommonTailEndsAtTheMeetingVertex) {
  const VertexTable parent = program_parent_table();
  const struct {
    int first_end, second_end, tail, meeting;
  } cases[] = {
      {3, 18, 2, 1},    // the program's ends
      {1, 18, 2, 1},    // the first end is an ancestor of the second
      {18, 1, 2, 1},    // and the other way round
      {16, 18, 5, 14},  // siblings
      {15, 18, 1, 0},   // on either side of the root
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first_end << " and " << c.second_end);
    int p = 0, q = 0;
    AncestorChain a = chain_of(parent, c.first_end, p);
    AncestorChain b = chain_of(parent, c.second_end, q);
    if (p < q) a[0] = b[q - p];
    if (q < p) b[0] = a[p - q];
    const int t = treepath::find_common_tail(a, p, b, q);
    ASSERT_EQ(t, c.tail);
    EXPECT_EQ(a[p - t + 1], c.meeting);
    EXPECT_EQ(b[q - t + 1], c.meeting);
  }
}

using Mask = std::vector<bool>;  // one entry per Screen pixel, row by row

// The pixels the kit sets when `draw` runs alone on a cleared Screen. `draw` gets
// a 30-point label font and a colour to draw with.
template <typename Draw>
Mask drawn_alone(Draw draw) {
  const RgbImage image = draw_alone(ScreenText::labels, [&] {
    const LabelFont font = open_label_font(30);
    draw(font, map_colour(255, 0, 0));
    close_label_font(font);
  });
  const std::vector<std::uint8_t>& rgb = image.rgb;
  Mask mask(screen_width * screen_height);
  for (std::size_t i = 0; i < mask.size(); ++i)
    mask[i] = rgb[3 * i] != 255 || rgb[3 * i + 1] != 255 || rgb[3 * i + 2] != 255;
  return mask;
}

void paint(RgbImage& page, const Mask& mask, Rgb colour) {
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) std::copy(colour.begin(), colour.end(), page.rgb.begin() + 3 * i);
}

RgbImage white_page() {
  return {screen_width, screen_height,
          std::vector<std::uint8_t>(screen_width * screen_height * 3, 255)};
}

Mask pixels_of_colour(const RgbImage& page, Rgb colour) {
  Mask mask(screen_width * screen_height);
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x)
      mask[y * screen_width + x] = pixel_at(page, x, y) == colour;
  return mask;
}

Mask tree_discs() {
  return drawn_alone([](LabelFont, Colour ink) {
    for (const Point& p : position) fill_disc(p.x, p.y, 3, ink);
  });
}

Mask tree_edges() {
  return drawn_alone([](LabelFont, Colour ink) {
    for (int v = 1; v < treepath::vertex_count; ++v) {
      const Point from = position[parent_of[v]], to = position[v];
      draw_line_clipped(from.x, from.y, to.x, to.y, ink);
    }
  });
}

Mask tree_labels() {
  return drawn_alone([](LabelFont font, Colour) {
    draw_label(font, " PATH  ON TREE", 20, 20);
    for (int v = 0; v < treepath::vertex_count; ++v) {
      char number[8];
      std::snprintf(number, sizeof number, "%d ", v);
      draw_label(font, number, position[v].x, position[v].y);
    }
  });
}

Mask path_text() {
  return drawn_alone(
      [](LabelFont font, Colour) { draw_label(font, "path from 3  to 18", 450, 20); });
}

// The second page's drawing calls for the path 3-1-4-10-14-18, in order; every
// segment from the vertex nearer the root to the one farther from it.
enum class Call { ring, segment };
struct PathCall {
  Call call;
  int from, to = 0;  // a ring is around `from`
};
constexpr PathCall path_calls[] = {
    {Call::ring, 1},         {Call::segment, 1, 3},   {Call::ring, 3},
    {Call::ring, 1},         {Call::segment, 1, 4},   {Call::ring, 4},
    {Call::segment, 4, 10},  {Call::ring, 10},        {Call::segment, 10, 14},
    {Call::ring, 14},        {Call::segment, 14, 18}, {Call::ring, 18},
};

void draw_path_segment(const PathCall& c, bool reversed, Colour ink) {
  const Point from = position[reversed ? c.to : c.from], to = position[reversed ? c.from : c.to];
  draw_thick_line_clipped(from.x, from.y, to.x, to.y, 1, ink);
}

Mask path_drawing(bool reversed) {
  return drawn_alone([reversed](LabelFont, Colour ink) {
    for (const PathCall& c : path_calls) {
      if (c.call == Call::ring) draw_circle(position[c.from].x, position[c.from].y, 5, ink);
      else draw_path_segment(c, reversed, ink);
    }
  });
}

TEST(TreepathRun, ShowsTwoPagesAndWritesNothing) {
  const ProgramRun run = run_program(treepath::run);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.pages.size(), 2u);
  EXPECT_EQ(run.output, "");
}

// Discs and numbers vertex by vertex, then the edges over them, parent to child.
TEST(TreepathRun, FirstPageIsTheBlueTreeWithItsNumbersAndTitle) {
  const ProgramRun run = run_program(treepath::run);
  ASSERT_EQ(run.pages.size(), 2u);
  RgbImage expected = white_page();
  paint(expected, tree_discs(), rgb_blue);
  paint(expected, tree_labels(), rgb_black);
  paint(expected, tree_edges(), rgb_blue);
  EXPECT_TRUE(same_pixels(run.pages[0], expected, "treepath-page-1"));
}

TEST(TreepathRun, SecondPageAddsThePathAndItsTextOverTheFirst) {
  const ProgramRun run = run_program(treepath::run);
  ASSERT_EQ(run.pages.size(), 2u);
  const Mask text = path_text();
  RgbImage expected = run.pages[0];
  paint(expected, text, rgb_black);
  paint(expected, path_drawing(false), rgb_red);
  EXPECT_TRUE(same_pixels(run.pages[1], expected, "treepath-page-2"));
  RgbImage blank = run.pages[0];
  paint(blank, text, rgb_white);
  EXPECT_TRUE(same_pixels(run.pages[0], blank, "treepath-page-1-without-path-text"))
      << "the path text belongs to the second page only";
}

// A thick band and its reverse need not cover the same pixels, so the page tells the
// direction of each segment that shows it.
TEST(TreepathRun, PathSegmentsRunAwayFromTheRoot) {
  int differing = 0;
  for (const PathCall& c : path_calls) {
    if (c.call != Call::segment) continue;
    const auto segment = [&c](bool reversed) {
      return drawn_alone(
          [&c, reversed](LabelFont, Colour ink) { draw_path_segment(c, reversed, ink); });
    };
    differing += segment(false) != segment(true);
  }
  ASSERT_GT(differing, 0) << "no segment tells its direction";
  const ProgramRun run = run_program(treepath::run);
  ASSERT_EQ(run.pages.size(), 2u);
  const Mask red_pixels = pixels_of_colour(run.pages[1], rgb_red);
  EXPECT_TRUE(red_pixels == path_drawing(false));
  EXPECT_FALSE(red_pixels == path_drawing(true));
}

}  // namespace
