// gridroutes: the grid's adjacency lists, the route search on its own, and a whole run
// on the dummy display, page by page.
#include "programs/gridroutes/gridroutes.h"
#include "kit/harness.h"
#include "kit/kit.h"
#include "tests/support/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace gridroutes {
int run();
}

namespace {

using gridroutes::Grid;
using Route = std::vector<int>;

Grid built_grid() {
  Grid g;
  gridroutes::build_adjacency(g);
  return g;
}

struct SearchResult {
  std::vector<Route> routes;  // in the order found, each from vertex 0 to vertex 24
  int route_count = 0;
};

SearchResult search_routes(bool first_step_right_only) {
  Grid g = built_grid();
  if (first_step_right_only) g.degree[0] = 1;
  SearchResult result;
  gridroutes::find_routes(g, 0, 0, [&](int depth) {
    Route route(g.route_stack.begin() + 1, g.route_stack.begin() + depth + 1);
    route.push_back(24);
    result.routes.push_back(route);
  });
  result.route_count = g.route_count;
  return result;
}

bool grid_neighbours(int a, int b) {
  return (b == a + 1 && a % 5 != 4) || (b == a - 1 && b % 5 != 4) || b == a + 5 || b == a - 5;
}

const Route snake_route = {0,  1,  2,  3,  4,  9,  8,  7,  6,  5,  10, 11, 12,
                           13, 14, 19, 18, 17, 16, 15, 20, 21, 22, 23, 24};
const Route last_route = {0, 1, 6, 11, 16, 21, 22, 17, 12, 7, 2, 3, 8, 13, 18, 23, 24};

TEST(GridroutesGrid, AdjacencyListsRunRightUpLeftDown) {
  const Grid g = built_grid();
  const std::map<int, Route> cases = {
      {0, {1, 5}},           {4, {3, 9}},           {20, {21, 15}},
      {24, {19, 23}},        {2, {3, 1, 7}},        {10, {11, 5, 15}},
      {14, {9, 13, 19}},     {22, {23, 17, 21}},    {6, {7, 1, 5, 11}},
      {18, {19, 13, 17, 23}},
  };
  for (const auto& [vertex, expected] : cases) {
    const Route actual(g.adjacency[vertex].begin(),
                       g.adjacency[vertex].begin() + g.degree[vertex]);
    EXPECT_EQ(actual, expected) << "vertex " << vertex;
  }
  int slots = 0;
  for (int d : g.degree) slots += d;
  EXPECT_EQ(slots, 80);  // each of the 40 edges, from both ends
}

TEST(GridroutesSearch, FindsEveryRouteThatStartsRight) {
  const SearchResult found = search_routes(true);
  ASSERT_EQ(found.routes.size(), 4256u);
  EXPECT_EQ(found.route_count, 4256);
  EXPECT_EQ(found.routes.front(), snake_route);
  EXPECT_EQ(found.routes.back(), last_route);

  std::map<int, int> by_edges;
  for (const Route& route : found.routes) {
    ASSERT_GE(route.size(), 2u);
    by_edges[static_cast<int>(route.size()) - 1] += 1;
    EXPECT_EQ(route[1], 1) << "every route starts 0-1";
    std::array<bool, 25> seen{};
    for (std::size_t k = 0; k < route.size(); ++k) {
      EXPECT_FALSE(seen[route[k]]) << "vertex " << route[k] << " visited twice";
      seen[route[k]] = true;
      if (k > 0) {
        EXPECT_TRUE(grid_neighbours(route[k - 1], route[k]))
            << route[k - 1] << "-" << route[k] << " is no grid edge";
      }
    }
  }
  const std::map<int, int> expected = {{8, 35},    {10, 112},  {12, 255}, {14, 478}, {16, 793},
                                       {18, 1112}, {20, 1053}, {22, 366}, {24, 52}};
  EXPECT_EQ(by_edges, expected);
}

TEST(GridroutesSearch, WithoutTheFirstStepRestrictionFindsTwiceAsMany) {
  const SearchResult found = search_routes(false);
  EXPECT_EQ(found.route_count, 8512);
  EXPECT_EQ(found.routes.size(), 8512u);
}

// The whole program, run once for all the page tests.
const ProgramRun& whole_run() {
  static const ProgramRun run = run_program(gridroutes::run);
  return run;
}

struct Label {
  std::string text;
  int x, y;
};

// The labels alone, drawn by the kit on a white Screen with the program's 20-point face.
RgbImage render_labels(const std::vector<Label>& labels) {
  return draw_alone(ScreenText::labels, [&] {
    const LabelFont font = open_label_font(20);
    for (const Label& l : labels) draw_label(font, l.text.c_str(), l.x, l.y);
    close_label_font(font);
  });
}

struct Box {
  int x0, y0, x1, y1;  // corners, both included
};

// `background` with the pixels inside `boxes` taken from `page`: what the page must be
// when nothing is drawn outside those boxes but what `background` holds.
RgbImage with_boxes_from(const RgbImage& background, const RgbImage& page,
                         const std::vector<Box>& boxes) {
  RgbImage image = background;
  for (const Box& b : boxes) {
    for (int y = b.y0; y <= b.y1; ++y) {
      const std::size_t from = (static_cast<std::size_t>(y) * page.width + b.x0) * 3;
      std::copy(page.rgb.begin() + from, page.rgb.begin() + from + (b.x1 - b.x0 + 1) * 3,
                image.rgb.begin() + from);
    }
  }
  return image;
}

int count_in_box(const RgbImage& page, Rgb colour, Box b) {
  int n = 0;
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x) n += pixel_at(page, x, y) == colour;
  return n;
}

struct Point {
  int x, y;
};

// The sheet cursor of the j-th thumbnail on a page: 17 a row, 45 pixels apart.
Point thumbnail_corner(int j) { return {9 + 45 * (j % 17), 9 + 45 * (j / 17)}; }

// A thumbnail's pixels reach from one left of and above its corner to 37 beyond it.
Box thumbnail_box(int j) {
  const Point c = thumbnail_corner(j);
  return {c.x - 1, c.y - 1, c.x + 37, c.y + 37};
}

std::vector<Box> first_thumbnail_boxes(int count) {
  std::vector<Box> boxes;
  for (int j = 0; j < count; ++j) boxes.push_back(thumbnail_box(j));
  return boxes;
}

// Vertex v of the thumbnail at `corner`, or at full size with vertex 0 at (210, 200).
Point thumbnail_vertex(Point corner, int v) {
  return {corner.x + 9 * (v % 5), corner.y + 9 * (v / 5)};
}
Point full_vertex(int v) { return {210 + 40 * (v % 5), 200 + 40 * (v / 5)}; }

constexpr int full_pages = 19, thumbnails_a_page = 221, thumbnails_on_last_page = 57;

TEST(GridroutesRun, WaitsTwentyOneTimesAndWritesNothing) {
  const ProgramRun& run = whole_run();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.pages.size(), 21u);
  EXPECT_EQ(run.output, "");
}

TEST(GridroutesRun, DrawsInExactWhiteBlackAndRedOnly) {
  const ProgramRun& run = whole_run();
  for (std::size_t p = 0; p < run.pages.size(); ++p) {
    const RgbImage& page = run.pages[p];
    EXPECT_EQ(count_colour(page, rgb_white) + count_colour(page, rgb_black) +
                  count_colour(page, rgb_red),
              screen_width * screen_height)
        << "page " << p + 1;
  }
  EXPECT_EQ(count_colour(run.pages[0], rgb_red), 0);
}

TEST(GridroutesRun, FullSizePageShowsTheNumberedGridAndTitle) {
  const ProgramRun& run = whole_run();
  ASSERT_FALSE(run.pages.empty());
  const RgbImage& page = run.pages[0];
  const Grid g = built_grid();
  for (int v = 0; v < 25; ++v) {
    const Point q = full_vertex(v);
    EXPECT_EQ(pixel_at(page, q.x + 2, q.y + 1), rgb_black) << "circle of vertex " << v;
    for (int k = 0; k < g.degree[v]; ++k) {
      const Point r = full_vertex(g.adjacency[v][k]);
      EXPECT_EQ(pixel_at(page, (q.x + r.x) / 2, (q.y + r.y) / 2), rgb_black)
          << "edge " << v << "-" << g.adjacency[v][k];
    }
  }

  std::vector<Label> labels = {{"ALL THE ROUTES FROM 0 TO 24", 200, 500}};
  for (int k = 0; k < 25; ++k) {
    const Point q = full_vertex(k);
    labels.push_back({std::to_string(k) + " ", q.x - 10, q.y - 23});
  }
  const RgbImage text = render_labels(labels);
  // Inside the grid's box, circles included, every glyph pixel is black on the page;
  // outside it the page holds the labels and the title and nothing else.
  const Box grid_box{208, 198, 372, 362};
  int glyph_pixels = 0, missing = 0;
  for (int y = grid_box.y0; y <= grid_box.y1; ++y) {
    for (int x = grid_box.x0; x <= grid_box.x1; ++x) {
      if (pixel_at(text, x, y) != rgb_black) continue;
      glyph_pixels += 1;
      missing += pixel_at(page, x, y) != rgb_black;
    }
  }
  EXPECT_GT(glyph_pixels, 0);
  EXPECT_EQ(missing, 0);
  EXPECT_TRUE(same_pixels(page, with_boxes_from(text, page, {grid_box}), "gridroutes-full-size"));
}

TEST(GridroutesRun, EachPageHoldsItsThumbnailsAndNoMore) {
  const ProgramRun& run = whole_run();
  ASSERT_EQ(run.pages.size(), 21u);
  const RgbImage blank = render_labels({});
  for (int p = 1; p <= full_pages + 1; ++p) {
    const RgbImage& page = run.pages[p];
    const int thumbnails = p <= full_pages ? thumbnails_a_page : thumbnails_on_last_page;
    for (int j = 0; j < thumbnails; ++j) {
      // Every route starts 0-1 in red; the edge 0-5 below it, on no route, stays black.
      const Point c = thumbnail_corner(j);
      EXPECT_EQ(pixel_at(page, c.x + 4, c.y), rgb_red) << "page " << p + 1 << ", j = " << j;
      EXPECT_EQ(pixel_at(page, c.x, c.y + 4), rgb_black) << "page " << p + 1 << ", j = " << j;
    }
    if (p <= full_pages) {
      const RgbImage expected = with_boxes_from(blank, page, first_thumbnail_boxes(thumbnails));
      EXPECT_TRUE(same_pixels(page, expected, "gridroutes-page-" + std::to_string(p + 1)));
    }
  }
}

TEST(GridroutesRun, FirstAndLastThumbnailsShowTheirRoutes) {
  const ProgramRun& run = whole_run();
  ASSERT_EQ(run.pages.size(), 21u);
  const struct {
    const char* name;
    const RgbImage& page;
    Point corner;
    const Route& route;
  } cases[] = {
      {"first", run.pages[1], {9, 9}, snake_route},
      {"last", run.pages[20], {234, 144}, last_route},
  };
  const Grid g = built_grid();
  for (const auto& c : cases) {
    // The midpoint of each edge: red on the route, the grid's black elsewhere.
    for (int v = 0; v < 25; ++v) {
      for (int k = 0; k < g.degree[v]; ++k) {
        const int w = g.adjacency[v][k];
        bool on_route = false;
        for (std::size_t i = 1; i < c.route.size(); ++i)
          on_route |= (c.route[i - 1] == v && c.route[i] == w) ||
                      (c.route[i - 1] == w && c.route[i] == v);
        const Point a = thumbnail_vertex(c.corner, v), b = thumbnail_vertex(c.corner, w);
        EXPECT_EQ(pixel_at(c.page, (a.x + b.x) / 2, (a.y + b.y) / 2),
                  on_route ? rgb_red : rgb_black)
            << c.name << " route, edge " << v << "-" << w;
      }
    }
  }
}

// The last page holds its 57 thumbnails, the last at (234, 144), the two summary lines
// and nothing else.
TEST(GridroutesRun, LastPageEndsWithTheSummary) {
  const ProgramRun& run = whole_run();
  ASSERT_EQ(run.pages.size(), 21u);
  const RgbImage& page = run.pages[20];
  const RgbImage summary = render_labels({{"4256 routes from 0 to 24 starting by 0 1", 450, 540},
                                          {"or 8512 routes from 0 to 24", 450, 560}});
  EXPECT_GT(count_in_box(summary, rgb_black, {450, 540, 799, 559}), 0);  // both lines inked
  EXPECT_GT(count_in_box(summary, rgb_black, {450, 560, 799, 599}), 0);
  EXPECT_TRUE(same_pixels(
      page, with_boxes_from(summary, page, first_thumbnail_boxes(thumbnails_on_last_page)),
      "gridroutes-page-21"));
}

}  // namespace
