// The kit's debug check, on a kit built with it whatever the build type: every pixel an
// unclipped routine writes must lie on the Screen, and one that would not stops the run
// at once, naming the fault, instead of writing past the pixels.
#include "tests/kit/screen_fixture.h"

#include <cstdlib>

namespace {

using DebugCheck = ScreenTest;

struct Drawing {
  const char* what;
  void (*draw)(Colour);
};

TEST_F(DebugCheck, StopsAnUnclippedRoutineThatReachesOffTheScreen) {
  const Drawing off[] = {
      {"a line one pixel past the right edge", [](Colour c) { draw_line(790, 10, 800, 10, c); }},
      {"a line one pixel above the top", [](Colour c) { draw_line(10, 0, 10, -1, c); }},
      {"a line coming in from off the Screen", [](Colour c) { draw_line(-5, -5, 10, 10, c); }},
      {"a line along the bottom edge, one row too low",
       [](Colour c) { draw_line(0, 600, 799, 600, c); }},
      {"a thick line whose band crosses the left edge",
       [](Colour c) { draw_thick_line(0, 100, 0, 200, 1, c); }},
      {"a thick line whose band crosses the bottom edge",
       [](Colour c) { draw_thick_line(400, 599, 500, 599, 1, c); }},
  };
  for (const Drawing& d : off)
    EXPECT_DEATH(d.draw(ink), "an unclipped routine reached off the Screen") << d.what;
}

TEST_F(DebugCheck, LetsThemReachEveryEdgeOfTheScreen) {
  const Drawing edges[] = {
      {"the diagonals", [](Colour c) {
         draw_line(0, 0, 799, 599, c);
         draw_line(799, 0, 0, 599, c);
       }},
      {"the four edges", [](Colour c) {
         draw_line(0, 0, 799, 0, c);
         draw_line(799, 0, 799, 599, c);
         draw_line(799, 599, 0, 599, c);
         draw_line(0, 599, 0, 0, c);
       }},
      {"thick lines with both ends w + 1 inside", [](Colour c) {
         draw_thick_line(2, 2, 797, 597, 1, c);
         draw_thick_line(4, 595, 795, 4, 3, c);
       }},
  };
  for (const Drawing& d : edges) {
    EXPECT_EXIT(
        {
          d.draw(ink);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << d.what;
  }
}

}  // namespace
