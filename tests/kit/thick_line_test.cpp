// Thick lines: exact pixel sets, where float precision and the rotation by the float
// nearest to π/2 decide the last pixel of a stroke.
#include "tests/kit/screen_fixture.h"

namespace {

enum class Variant { plain, clipping, both };

struct ThickCase {
  const char* name;
  Variant variant;
  int x1, y1, x2, y2, w;
  Points expected;
  int count;
};

const ThickCase thick_cases[] = {
    {"length 0, half-width 1", Variant::both, 100, 100, 100, 100, 1, {{100, 100}}, 1},
    {"length 0, half-width 3", Variant::both, 100, 100, 100, 100, 3, {{100, 100}}, 1},
    {"length 1", Variant::both, 100, 100, 101, 100, 1,
     {{100, 100}, {101, 100}, {100, 99}, {100, 101}}, 4},
    {"rightwards", Variant::both, 100, 100, 110, 100, 1,
     rows({{99, 100, 109}, {100, 100, 110}, {101, 100, 109}}), 31},
    // The first sample is at x = 110, and 110 - 4.37e-8 truncates to 109.
    {"leftwards", Variant::both, 110, 100, 100, 100, 1,
     rows({{99, 100, 109}, {100, 100, 110}, {101, 100, 109}}), 31},
    {"downwards", Variant::both, 100, 100, 100, 110, 3,
     [] {
       Points p = rows({{100, 97, 103}, {101, 97, 103}, {102, 97, 103}, {103, 97, 103},
                        {104, 97, 103}, {105, 97, 103}, {106, 97, 103}, {107, 97, 103},
                        {108, 97, 103}, {109, 97, 103}});
       p.insert({100, 110});
       return p;
     }(),
     71},
    // The first sample is at y = 110, and 110 - 1.31e-7 truncates to 109.
    // The clipping variant's staircase strokes also reach (97, 110) and (103, 110).
    {"upwards", Variant::plain, 100, 110, 100, 100, 3,
     rows({{100, 97, 103}, {101, 97, 103}, {102, 97, 103}, {103, 97, 103}, {104, 97, 103},
           {105, 97, 103}, {106, 97, 103}, {107, 97, 103}, {108, 97, 103}, {109, 97, 103},
           {110, 98, 102}}),
     75},
    {"slanted", Variant::both, 100, 100, 103, 104, 1,
     rows({{99, 100, 101}, {100, 99, 101}, {101, 99, 102}, {102, 100, 103}, {103, 101, 103},
           {104, 101, 103}}),
     19},
    {"along the top edge", Variant::clipping, 0, 0, 10, 0, 1, rows({{0, 0, 10}, {1, 0, 9}}), 21},
};

void PrintTo(const ThickCase& c, std::ostream* os) { *os << c.name; }

class ThickLines : public ScreenTest, public ::testing::WithParamInterface<ThickCase> {};

TEST_P(ThickLines, SetExactlyTheirPixels) {
  const ThickCase& c = GetParam();
  ASSERT_EQ(static_cast<int>(c.expected.size()), c.count);
  if (c.variant != Variant::clipping) {
    draw_thick_line(c.x1, c.y1, c.x2, c.y2, c.w, ink);
    EXPECT_EQ(drawn(), c.expected) << "plain";
  }
  if (c.variant != Variant::plain) {
    clear_screen(background);
    draw_thick_line_clipped(c.x1, c.y1, c.x2, c.y2, c.w, ink);
    EXPECT_EQ(drawn(), c.expected) << "clipping";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ThickLines, ::testing::ValuesIn(thick_cases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Where the band stays on the Screen both variants draw the same pixels.
TEST_F(ScreenTest, ClippingVariantMatchesThePlainOneOnScreen) {
  draw_thick_line(420, 320, 270, 410, 1, ink);
  const Points plain = drawn();
  clear_screen(background);
  draw_thick_line_clipped(420, 320, 270, 410, 1, ink);
  EXPECT_EQ(drawn(), plain);
}

// uy = dy·w / L is rounded to single precision; kept in double, one stroke of this
// band would end a pixel further and set (294, 287) too.
TEST_F(ScreenTest, SinglePrecisionStrokeOffsetDecidesAPixel) {
  draw_thick_line(295, 296, 290, 282, 3, ink);
  const Points band = drawn();
  EXPECT_EQ(band.size(), 111u);
  EXPECT_FALSE(band.count({294, 287}));
  EXPECT_TRUE(band.count({293, 287}) && band.count({294, 288}));
}

}  // namespace
