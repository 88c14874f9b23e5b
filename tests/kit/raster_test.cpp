// Pixel sets of the line routines, the circle and the disc, read back from the Screen.
#include "tests/kit/screen_fixture.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// One line to draw, with the pixels each routine must set. Both fields are sets, so a case fixes
// which pixels change, not the order in which they are drawn.
struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  Points plain;    // draw_line
  Points clipped;  // draw_line_clipped
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest takes only letters, digits and underscores in a parameter's name, and no name twice
// in a suite. Only spaces are replaced here, so a case's name must hold no other punctuation.
std::string test_name(const char* name) {
  std::string s = name;
  for (char& ch : s)
    if (ch == ' ') ch = '_';
  return s;
}

// The plain line sets one pixel per step of the longer axis and drops the fraction of the other
// offset, counted from the start. In "shallow", x = 2 is 0.8 down and stays on row 0; reversed, x
// = 4 is 0.4 up from row 2 and stays there, so swapping the ends changes the set. The clipped line
// moves along one axis at a time and sets |dx| + |dy| + 1 pixels, here 5 + 2 + 1 = 8.
const LineCase line_cases[] = {
    {"shallow", 0, 0, 5, 2,
     {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}},
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}, {5, 1}, {5, 2}}},
    {"shallow reversed", 5, 2, 0, 0,
     {{5, 2}, {4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}},
     {{5, 2}, {4, 2}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {0, 1}, {0, 0}}},
    {"steep", 0, 0, 2, 5,
     {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {2, 5}},
     {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 4}, {1, 5}, {2, 5}}},
    {"diagonal", 0, 0, 3, 3,
     {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
     {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}},
    {"diagonal up and left", 300, 200, 297, 197,
     {{300, 200}, {299, 199}, {298, 198}, {297, 197}},
     {{300, 200}, {299, 200}, {299, 199}, {298, 199}, {298, 198}, {297, 198}, {297, 197}}},
    {"point", 7, 7, 7, 7, {{7, 7}}, {{7, 7}}},
    {"vertical upwards", 10, 20, 10, 17,
     {{10, 20}, {10, 19}, {10, 18}, {10, 17}}, {{10, 20}, {10, 19}, {10, 18}, {10, 17}}},
    {"horizontal in the last row", 799, 599, 796, 599,
     {{799, 599}, {798, 599}, {797, 599}, {796, 599}},
     {{799, 599}, {798, 599}, {797, 599}, {796, 599}}},
};

// Ends off the Screen: for the clipping routine only, which walks the whole line.
const LineCase clipped_line_cases[] = {
    {"from off the left edge", -2, 0, 2, 0, {}, {{0, 0}, {1, 0}, {2, 0}}},
    {"out past the left edge", 0, 0, -3, 1, {}, {{0, 0}}},
    // Past the right edge x = 800 is not the next row's first pixel.
    {"out past the right edge", 797, 10, 803, 12, {}, {{797, 10}, {798, 10}, {799, 10}}},
    {"out past the bottom", 5, 597, 6, 603, {}, {{5, 597}, {5, 598}, {5, 599}}},
    {"through the Screen from far off", -10, -10, 20, 20, {},
     {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}, {5, 5},
      {6, 5}, {6, 6}, {7, 6}, {7, 7}, {8, 7}, {8, 8}, {9, 8}, {9, 9}, {10, 9}, {10, 10},
      {11, 10}, {11, 11}, {12, 11}, {12, 12}, {13, 12}, {13, 13}, {14, 13}, {14, 14}, {15, 14},
      {15, 15}, {16, 15}, {16, 16}, {17, 16}, {17, 17}, {18, 17}, {18, 18}, {19, 18}, {19, 19},
      {20, 19}, {20, 20}}},
};

// ScreenTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Lines : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, PlainLineSetsExactlyItsPixels) {
  const LineCase& c = GetParam();
  draw_line(c.x1, c.y1, c.x2, c.y2, ink);
  EXPECT_EQ(drawn(), c.plain);
}

TEST_P(Lines, ClippedLineSetsExactlyItsPixels) {
  const LineCase& c = GetParam();
  draw_line_clipped(c.x1, c.y1, c.x2, c.y2, ink);
  EXPECT_EQ(drawn(), c.clipped);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lines, ::testing::ValuesIn(line_cases),
                         [](const auto& info) { return test_name(info.param.name); });

// A suite of its own, because a TEST_P runs on every case of its suite: under Lines these cases
// would go through draw_line too, where their empty `plain` would be taken as the expected set.
class ClippedLines : public ScreenTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ClippedLines, SetExactlyTheirOnScreenPixels) {
  const LineCase& c = GetParam();
  draw_line_clipped(c.x1, c.y1, c.x2, c.y2, ink);
  EXPECT_EQ(drawn(), c.clipped);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClippedLines, ::testing::ValuesIn(clipped_line_cases),
                         [](const auto& info) { return test_name(info.param.name); });

// Offsets from the centre.
const Points circle_2 = {{0, 2}, {0, -2}, {1, 2}, {1, -2}, {-1, 2}, {-1, -2},
                         {1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {2, 1}, {2, -1},
                         {-2, 1}, {-2, -1}, {2, 0}, {-2, 0}};

Points circle_5() {
  const std::array<std::pair<int, int>, 11> right_half = {
      {{0, 5}, {1, 5}, {2, 5}, {2, 4}, {3, 4}, {3, 3}, {4, 3}, {4, 2}, {5, 2}, {5, 1}, {5, 0}}};
  Points p;
  // The nine points off the axes give four mirror images each; (0, 5) and (5, 0) give two, as the
  // set drops repeats. That makes 36 + 4 = 40, the count expected for radius 5 below.
  for (auto [x, y] : right_half)
    for (int mx : {x, -x})
      for (int my : {y, -y}) p.insert({mx, my});
  return p;
}

// Each span is a row, its first x and its last x, so the sizes add up by rows: 3 + 5 + 5 + 5 + 3 =
// 21 here and 37 for disc_3.
const Points disc_2 = rows({{-2, -1, 1}, {-1, -2, 2}, {0, -2, 2}, {1, -2, 2}, {2, -1, 1}});
const Points disc_3 = rows(
    {{-3, -1, 1}, {-2, -2, 2}, {-1, -3, 3}, {0, -3, 3}, {1, -3, 3}, {2, -2, 2}, {3, -1, 1}});

using Circles = ScreenTest;

// An empty set means that the shape is not checked at that radius, so a case here cannot expect
// that nothing is drawn.
TEST_F(Circles, SmallRadiiSetTheirOffsets) {
  const struct {
    int r;
    Points outline, disc;
  } cases[] = {
      {0, {{0, 0}}, {{0, 0}}},
      {1, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}, {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
      {2, circle_2, disc_2},
      {3, {}, disc_3},
      {5, circle_5(), {}},
  };
  for (const auto& c : cases) {
    if (!c.outline.empty()) {
      // SetUp clears the Screen only once per test; without this, shapes drawn earlier in the loop
      // would turn up in drawn().
      clear_screen(background);
      draw_circle(400, 300, c.r, ink);
      EXPECT_EQ(drawn(), shifted(c.outline, 400, 300)) << "circle of radius " << c.r;
    }
    if (!c.disc.empty()) {
      clear_screen(background);
      fill_disc(400, 300, c.r, ink);
      EXPECT_EQ(drawn(), shifted(c.disc, 400, 300)) << "disc of radius " << c.r;
    }
  }
}

TEST_F(Circles, PixelCountsOfTheRadiiInUse) {
  // A count of -1 is not checked. Radius 29 is therefore held only to the symmetry and distance
  // rules, and its disc is not drawn.
  const struct {
    int r, outline, disc;
  } cases[] = {{2, 16, 21}, {3, 24, 37}, {5, 40, -1}, {29, -1, -1}};
  for (const auto& c : cases) {
    clear_screen(background);
    draw_circle(400, 300, c.r, ink);
    const Points outline = drawn();
    if (c.outline >= 0) {
      EXPECT_EQ(static_cast<int>(outline.size()), c.outline) << "r " << c.r;
    }
    // Symmetric in both axes, every point within one pixel of the true radius.
    for (auto [x, y] : outline) {
      // The mirror image of x about 400 is 800 - x: (402, 301) needs both (398, 301) and (402,
      // 299).
      EXPECT_TRUE(outline.count({800 - x, y}) && outline.count({x, 600 - y})) << x << "," << y;
      // Squared distances keep the check in integers. For radius 5 they may run from 16 to 36,
      // which admits the offset (3, 3) at 18.
      const int d2 = (x - 400) * (x - 400) + (y - 300) * (y - 300);
      EXPECT_TRUE(d2 >= (c.r - 1) * (c.r - 1) && d2 <= (c.r + 1) * (c.r + 1)) << x << "," << y;
    }
    if (c.disc >= 0) {
      clear_screen(background);
      fill_disc(400, 300, c.r, ink);
      EXPECT_EQ(static_cast<int>(drawn().size()), c.disc) << "disc r " << c.r;
    }
  }
}

// Near a corner or off the Screen only the on-Screen part is drawn, and nothing wraps
// into another row.
TEST_F(Circles, NearTheEdgesDrawExactlyTheirOnScreenPart) {
  // The disc at (-3, 300) reaches the Screen only in column 0, rows 299 to 301. The one at (400,
  // 603) begins at row 600, so its expected set is empty.
  const struct {
    int cx, cy;
  } centres[] = {{0, 0}, {799, 599}, {-3, 300}, {802, 2}, {400, 603}};
  for (const auto& c : centres) {
    clear_screen(background);
    draw_circle(c.cx, c.cy, 5, ink);
    EXPECT_EQ(drawn(), on_screen_only(shifted(circle_5(), c.cx, c.cy)))
        << "circle at " << c.cx << ", " << c.cy;
    clear_screen(background);
    fill_disc(c.cx, c.cy, 3, ink);
    EXPECT_EQ(drawn(), on_screen_only(shifted(disc_3, c.cx, c.cy)))
        << "disc at " << c.cx << ", " << c.cy;
  }
}

TEST_F(Circles, FarOffTheScreenDrawNothing) {
  draw_circle(-100, -100, 29, ink);
  fill_disc(2000, 300, 3, ink);
  // This line passes through every row of the Screen with x never above -10, so only a check on x
  // keeps it off.
  draw_line_clipped(-50, -50, -10, 900, ink);
  EXPECT_TRUE(drawn().empty());
}

// A Screen whose rows are padded: drawing follows the pitch and never touches the
// padding, which holds a sentinel.
TEST(PaddedScreen, DrawingFollowsThePitchAndLeavesThePaddingAlone) {
  // Five spare words per row. Memory is indexed in 32-bit words below, while draw_into_memory is
  // given the pitch in bytes, hence the factor 4.
  constexpr int pitch_words = screen_width + 5;
  constexpr std::uint32_t sentinel = 0xdeadbeef;
  std::vector<std::uint32_t> memory(static_cast<std::size_t>(pitch_words) * screen_height,
                                    sentinel);
  use_dummy_display();
  open_screen("kit-test", ScreenText::none);
  draw_into_memory(memory.data(), pitch_words * 4);
  const Colour ink = map_colour(10, 20, 30);
  clear_screen(map_colour(255, 255, 255));
  draw_line(0, 599, 799, 0, ink);
  // Unclipped, x = 800 to 804 would land in this row's padding and x = 805 onwards in the next
  // row's pixels.
  draw_line_clipped(790, 300, 810, 305, ink);
  // The circle's right side reaches x = 804, the last padding word; the disc's left side reaches x
  // = -3, in the padding of the row above.
  draw_circle(799, 100, 5, ink);
  fill_disc(0, 200, 3, ink);
  draw_thick_line(10, 580, 789, 580, 3, ink);
  draw_thick_line_clipped(0, 400, 799, 410, 3, ink);
  // Read through get_pixel first and then straight from memory, so that reading and drawing cannot
  // agree on a wrong pitch unnoticed.
  EXPECT_EQ(get_pixel(0, 599), ink);
  EXPECT_EQ(memory[599 * pitch_words], ink);
  EXPECT_EQ(memory[0 * pitch_words + 799], ink);
  EXPECT_EQ(memory[105 * pitch_words + 799], ink);  // the circle's bottom point
  for (int y = 0; y < screen_height; ++y)
    for (int x = screen_width; x < pitch_words; ++x)
      ASSERT_EQ(memory[static_cast<std::size_t>(y) * pitch_words + x], sentinel)
          << "padding at (" << x << ", " << y << ") was written";
  close_screen(ScreenText::none);
}

}  // namespace
