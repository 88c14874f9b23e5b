// allroutes: the route search on its own, and the one sheet of a headless run checked
// against the kit drawing the same thumbnails and labels on a blank dummy Screen.
#include "programs/allroutes/allroutes.h"
#include "kit/harness.h"
#include "kit/kit.h"
#include "tests/support/pages.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using allroutes::SheetCursor;

struct Point {
  int x, y;
};

// The routes in the order they are found, each with the cursor of its thumbnail.
struct Thumbnail {
  std::vector<int> route;  // from vertex 0 to vertex 5
  SheetCursor cursor;
};
const std::vector<Thumbnail> sheet = {
    {{0, 1, 2, 3, 4, 5}, {78, 117}}, {{0, 1, 2, 3, 5}, {195, 117}},
    {{0, 1, 2, 4, 3, 5}, {312, 117}}, {{0, 1, 2, 4, 5}, {429, 117}},
    {{0, 1, 3, 2, 4, 5}, {546, 117}}, {{0, 1, 3, 4, 5}, {663, 117}},
    {{0, 1, 3, 5}, {78, 312}},        {{0, 2, 1, 3, 4, 5}, {195, 312}},
    {{0, 2, 1, 3, 5}, {312, 312}},    {{0, 2, 3, 4, 5}, {429, 312}},
    {{0, 2, 3, 5}, {546, 312}},       {{0, 2, 4, 3, 5}, {663, 312}},
    {{0, 2, 4, 5}, {78, 507}},
};

// Each vertex's pixel offset from the sheet cursor: its place in the first thumbnail,
// (78, 39) for vertex 0 and so on, less that thumbnail's cursor (78, 117).
constexpr std::array<Point, 6> vertex_offset = {
    {{0, -78}, {-39, -39}, {39, -39}, {-39, 39}, {39, 39}, {0, 78}}};
constexpr std::array<std::array<int, 2>, 9> edges = {
    {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 5}}};
constexpr int route_half_width = 3;

struct Label {
  const char* text;
  int points;
  Point at;  // top left corner
};
const std::vector<Label> labels = {
    {"ALL ROUTES ", 25, {300, 470}}, {"0", 20, {68, 16}},   {"1", 20, {29, 55}},
    {"2", 20, {107, 55}},            {"3", 20, {29, 133}},  {"4", 20, {107, 133}},
    {"5", 20, {68, 172}},            {"GOING FROM 0 TO 5", 20, {300, 500}},
};

struct Palette {
  Colour white, black, red;
};

// Runs `draw` with the kit on a freshly opened, white dummy Screen and returns the result.
template <typename Draw>
RgbImage draw_on_blank_screen(Draw draw) {
  return draw_alone(ScreenText::labels, [&] {
    draw(Palette{map_colour(255, 255, 255), map_colour(0, 0, 0), map_colour(255, 0, 0)});
  });
}

void draw_labels(const std::vector<Label>& some) {
  for (const Label& label : some) {
    const LabelFont font = open_label_font(label.points);
    draw_label(font, label.text, label.at.x, label.at.y);
    close_label_font(font);
  }
}

Point vertex_at(SheetCursor cursor, int v) {
  return {cursor.x + vertex_offset[v].x, cursor.y + vertex_offset[v].y};
}

// The graph in black with every edge drawn from both ends, the route in red over it.
void draw_thumbnail(const Thumbnail& t, const Palette& palette) {
  for (const auto& [u, w] : edges) {
    const Point a = vertex_at(t.cursor, u), b = vertex_at(t.cursor, w);
    draw_line(a.x, a.y, b.x, b.y, palette.black);
    draw_line(b.x, b.y, a.x, a.y, palette.black);
  }
  for (std::size_t k = 0; k + 1 < t.route.size(); ++k) {
    const Point a = vertex_at(t.cursor, t.route[k]), b = vertex_at(t.cursor, t.route[k + 1]);
    draw_thick_line(a.x, a.y, b.x, b.y, route_half_width, palette.red);
  }
}

void draw_thumbnails(const Palette& palette) {
  for (const Thumbnail& t : sheet) draw_thumbnail(t, palette);
}

struct Box {
  int left, top, right, bottom;  // inclusive
};

// Everything a thumbnail at `c` draws, its red band included, with a pixel to spare.
Box thumbnail_box(SheetCursor c) {
  const int m = route_half_width + 1;
  return {c.x - 39 - m, c.y - 78 - m, c.x + 39 + m, c.y + 78 + m};
}

int count_red(const RgbImage& page, Box box) {
  int n = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) n += pixel_at(page, x, y) == rgb_red;
  return n;
}

// Pixels of the box that are red in one image and not in the other.
int count_red_differences(const RgbImage& a, const RgbImage& b, Box box) {
  int n = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x)
      n += (pixel_at(a, x, y) == rgb_red) != (pixel_at(b, x, y) == rgb_red);
  return n;
}

std::vector<std::vector<int>> found_routes;

void record_route(const allroutes::RouteStack& route_stack, int depth) {
  std::vector<int> route(route_stack.begin() + 1, route_stack.begin() + 1 + depth);
  route.push_back(allroutes::target_vertex);
  found_routes.push_back(route);
}

TEST(AllroutesSearch, FindsThirteenRoutesInOrderAtTheirSheetCursors) {
  found_routes.clear();
  allroutes::fill_neighbour_tables();
  allroutes::find_routes(allroutes::source_vertex, 0, record_route);
  ASSERT_EQ(found_routes.size(), sheet.size());
  SheetCursor cursor = allroutes::first_sheet_cursor;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    EXPECT_EQ(found_routes[i], sheet[i].route) << "route " << i + 1;
    EXPECT_EQ(cursor.x, sheet[i].cursor.x) << "route " << i + 1;
    EXPECT_EQ(cursor.y, sheet[i].cursor.y) << "route " << i + 1;
    cursor = allroutes::next_sheet_cursor(cursor);
  }
  EXPECT_EQ(cursor.x, 195);  // after the last route; never used
  EXPECT_EQ(cursor.y, 507);
}

class AllroutesSheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run = new ProgramRun(run_program(allroutes::run)); }
  static void TearDownTestSuite() { delete run; }
  static const RgbImage& page() { return run->pages.at(0); }
  static ProgramRun* run;
};
ProgramRun* AllroutesSheet::run = nullptr;

TEST_F(AllroutesSheet, WaitsOnceAndWritesNothing) {
  EXPECT_EQ(run->status, 0);
  EXPECT_EQ(run->pages.size(), 1u);
  EXPECT_EQ(run->output, "");
}

// Six slots a row, three rows: the 13 routes fill the first 13, the rest stay empty.
TEST_F(AllroutesSheet, RedRoutesInThirteenSlotsAndNoMore) {
  for (int slot = 0; slot < 18; ++slot) {
    const SheetCursor c{78 + 117 * (slot % 6), 117 + 195 * (slot / 6)};
    const int red = count_red(page(), thumbnail_box(c));
    if (slot < 13)
      EXPECT_GT(red, 0) << "slot " << slot + 1;
    else
      EXPECT_EQ(red, 0) << "slot " << slot + 1;
  }
}

TEST_F(AllroutesSheet, PageIsTheKitsDrawingOfLabelsAndThumbnails) {
  const RgbImage expected = draw_on_blank_screen([](const Palette& palette) {
    draw_labels(labels);
    draw_thumbnails(palette);
  });
  EXPECT_TRUE(same_pixels(page(), expected, "allroutes-sheet"));
}

// Each label drawn alone by the kit: all its glyph pixels are black on the page (no
// thumbnail reaches them, the vertex numbers included).
TEST_F(AllroutesSheet, EveryLabelShowsInBlack) {
  for (const Label& label : labels) {
    const RgbImage alone = draw_on_blank_screen([&](const Palette&) { draw_labels({label}); });
    int glyph_pixels = 0, missing = 0;
    for (int y = 0; y < screen_height; ++y) {
      for (int x = 0; x < screen_width; ++x) {
        if (pixel_at(alone, x, y) != rgb_black) continue;
        ++glyph_pixels;
        missing += pixel_at(page(), x, y) != rgb_black;
      }
    }
    EXPECT_GT(glyph_pixels, 0) << label.text;
    EXPECT_EQ(missing, 0) << label.text;
  }
}

// The seventh route, 0-1-3-5 at (78, 312). Only the vertical segment comes out
// differently when reversed: its first strokes then widen row 351 to x = 37..41, and
// (37, 351) lies outside the band of the segment after it.
struct Segment {
  Point from, to;
  bool reversal_shows;  // whether drawing it the other way changes the thumbnail's red
};
const std::vector<Segment> seventh_route = {
    {{78, 234}, {39, 273}, false},
    {{39, 273}, {39, 351}, true},
    {{39, 351}, {78, 390}, false},
};

RgbImage draw_seventh_route(int reversed_segment) {
  return draw_on_blank_screen([=](const Palette& palette) {
    for (int i = 0; i < static_cast<int>(seventh_route.size()); ++i) {
      Point a = seventh_route[i].from, b = seventh_route[i].to;
      if (i == reversed_segment) std::swap(a, b);
      draw_thick_line(a.x, a.y, b.x, b.y, route_half_width, palette.red);
    }
  });
}

TEST_F(AllroutesSheet, SeventhRouteSegmentsRunTowardsTheTarget) {
  const Box box = thumbnail_box({78, 312});
  const RgbImage forward = draw_seventh_route(-1);
  EXPECT_EQ(count_red_differences(page(), forward, box), 0);
  for (int i = 0; i < static_cast<int>(seventh_route.size()); ++i) {
    const int differences = count_red_differences(forward, draw_seventh_route(i), box);
    EXPECT_EQ(differences > 0, seventh_route[i].reversal_shows) << "segment " << i + 1;
  }
}

}  // namespace
