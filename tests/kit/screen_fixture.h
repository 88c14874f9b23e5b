// A real SDL Screen on the dummy video driver, cleared before each case, and the
// pixels a drawing changed read back from it.
#pragma once
#include "kit/harness.h"
#include "kit/kit.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

using Points = std::set<std::pair<int, int>>;

struct Span {
  int y, x_from, x_to;  // one row, both ends included
};

inline Points rows(std::initializer_list<Span> spans) {
  Points p;
  for (const Span& s : spans)
    for (int x = s.x_from; x <= s.x_to; ++x) p.insert({x, s.y});
  return p;
}

inline Points shifted(const Points& offsets, int dx, int dy) {
  Points p;
  for (auto [x, y] : offsets) p.insert({x + dx, y + dy});
  return p;
}

inline Points on_screen_only(const Points& points) {
  Points p;
  for (auto [x, y] : points)
    if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) p.insert({x, y});
  return p;
}

class ScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    use_dummy_display();
    open_screen("kit-test", ScreenText::labels);
  }
  static void TearDownTestSuite() { close_screen(ScreenText::labels); }

  void SetUp() override {
    background = map_colour(255, 255, 255);
    ink = map_colour(200, 30, 90);  // no channel equal to another: a swap shows
    clear_screen(background);
  }

  // Every pixel that is no longer the background, checked to be the ink.
  Points drawn() const {
    Points p;
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x) {
        const Colour c = get_pixel(x, y);
        if (c == background) continue;
        EXPECT_EQ(c, ink) << "at (" << x << ", " << y << ")";
        p.insert({x, y});
      }
    return p;
  }

  Colour background = 0, ink = 0;
};
