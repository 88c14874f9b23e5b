// k6paths: the path search and sheet cursor on their own, then whole runs on the dummy
// display with the page and standard output captured.
#include "programs/k6paths/k6paths.h"

#include "kit/harness.h"
#include "kit/kit.h"
#include "tests/support/pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using Path = std::vector<int>;

constexpr Rgb rgb_blue{0, 0, 255};
constexpr int thumbnail_count = 65;

struct Position {
  int x, y;
  bool operator==(const Position&) const = default;
};

// Each path found, with the sheet cursor at the moment it was found.
struct Listing {
  std::vector<Path> paths;
  std::vector<Position> positions;
  int path_counter = 0;
  int pages_turned = 0;
  Position final_cursor{};
};

Listing list_paths() {
  Listing listing;
  k6paths::PathSearch search;
  k6paths::SheetCursor cursor = k6paths::first_page_start;
  k6paths::find_paths(search, k6paths::start_vertex, 0,
                      [&](const k6paths::PathSearch& found, int depth) {
                        Path path(found.route_stack.begin() + 1,
                                  found.route_stack.begin() + depth + 1);
                        path.push_back(k6paths::target_vertex);
                        listing.paths.push_back(path);
                        listing.positions.push_back({cursor.x, cursor.y});
                        k6paths::advance_sheet_cursor(cursor, [&] { ++listing.pages_turned; });
                      });
  listing.path_counter = search.path_counter;
  listing.final_cursor = {cursor.x, cursor.y};
  return listing;
}

std::string spell(const Path& path) {
  std::string s;
  for (int v : path) {
    if (!s.empty()) s += '-';
    s += std::to_string(v);
  }
  return s;
}

TEST(K6pathsSearch, FindsEverySimplePathOnceInLexicographicOrder) {
  const Listing listing = list_paths();
  ASSERT_EQ(listing.paths.size(), 65u);
  EXPECT_EQ(listing.path_counter, 65);
  EXPECT_EQ(spell(listing.paths.front()), "0-1-2-3");

  std::array<int, 6> by_edges{};
  for (const Path& path : listing.paths) {
    SCOPED_TRACE(spell(path));
    EXPECT_EQ(path.front(), 0);
    EXPECT_EQ(std::find(path.begin(), path.end(), 3), path.end() - 1);  // 3 only at the end
    EXPECT_EQ(std::set<int>(path.begin(), path.end()).size(), path.size());
    ++by_edges[path.size() - 1];
  }
  EXPECT_EQ(by_edges, (std::array<int, 6>{0, 1, 4, 12, 24, 24}));
  // Strictly increasing: lexicographic order, and no path twice.
  EXPECT_EQ(std::adjacent_find(listing.paths.begin(), listing.paths.end(),
                               [](const Path& a, const Path& b) { return !(a < b); }),
            listing.paths.end());
}

TEST(K6pathsSearch, PlacesEachThumbnailAtTheSheetCursor) {
  const Listing listing = list_paths();
  ASSERT_EQ(listing.paths.size(), 65u);
  struct Case {
    int number;  // counted from 1
    Position at;
    const char* path;
  };
  const Case cases[] = {
      {1, {34, 34}, "0-1-2-3"},
      {6, {349, 34}, "0-1-3"},
      {33, {538, 170}, "0-3"},
      {65, {286, 374}, "0-5-4-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(spell(listing.paths[c.number - 1]), c.path);
    EXPECT_EQ(listing.positions[c.number - 1], c.at);
  }
  EXPECT_EQ(listing.final_cursor, (Position{349, 374}));
  EXPECT_EQ(listing.pages_turned, 0);
}

// 65 thumbnails never fill a page; the page turn and the later pages' start show only
// when the cursor goes on.
TEST(K6pathsSearch, TurnsThePageAfterNinetySixThumbnails) {
  k6paths::SheetCursor cursor = k6paths::first_page_start;
  int pages_turned = 0;
  for (int i = 1; i <= 96; ++i) {
    k6paths::advance_sheet_cursor(cursor, [&] { ++pages_turned; });
    if (i == 95) {
      EXPECT_EQ((Position{cursor.x, cursor.y}), (Position{727, 510}));
    }
  }
  EXPECT_EQ(pages_turned, 1);
  EXPECT_EQ((Position{cursor.x, cursor.y}), (Position{34, 68}));
}

// Pixel of each vertex relative to its thumbnail's centre, y downward.
constexpr std::array<Position, 6> vertex_offset{
    {{29, 0}, {14, -25}, {-14, -25}, {-29, 0}, {-14, 25}, {14, 25}}};

// Thumbnail i (from 0) on the sheet: 12 to a row, rows 68 apart.
Position thumbnail_centre(int i) { return {34 + 63 * (i % 12), 34 + 68 * (i / 12)}; }

// A thumbnail reaches at most 30 pixels left and right of its centre, 26 up and down.
bool in_some_thumbnail(int x, int y) {
  for (int i = 0; i < thumbnail_count; ++i) {
    const Position c = thumbnail_centre(i);
    if (x >= c.x - 30 && x <= c.x + 30 && y >= c.y - 26 && y <= c.y + 26) return true;
  }
  return false;
}

const ProgramRun& first_run() {
  static const ProgramRun run = run_program(k6paths::run);
  return run;
}

TEST(K6pathsRun, WritesTheCountCheckBeforeItsOnlyWait) {
  const ProgramRun& run = first_run();
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.pages.size(), 1u);
  EXPECT_EQ(run.output, "65   65   65.2  ");
  EXPECT_EQ(run.output_at_wait, (std::vector<std::size_t>{16}));
}

TEST(K6pathsRun, ShowsEachPathInRedOverTheBlueGraph) {
  const ProgramRun& run = first_run();
  ASSERT_EQ(run.pages.size(), 1u);
  const RgbImage& page = run.pages[0];
  EXPECT_EQ(count_colour(page, rgb_white) + count_colour(page, rgb_blue) +
                count_colour(page, rgb_red),
            screen_width * screen_height);

  const Listing listing = list_paths();
  for (int i = 0; i < thumbnail_count; ++i) {
    const Path& path = listing.paths[i];
    const Position c = thumbnail_centre(i);
    SCOPED_TRACE(spell(path));
    for (int v = 0; v < 6; ++v) {
      const bool on = std::find(path.begin(), path.end(), v) != path.end();
      const Position p{c.x + vertex_offset[v].x, c.y + vertex_offset[v].y};
      EXPECT_EQ(pixel_at(page, p.x, p.y), on ? rgb_red : rgb_blue) << "vertex " << v;
    }
    // The three long edges 0-3, 1-4 and 2-5 cross at the centre: red there if the path
    // takes one of them.
    bool through_centre = false;
    for (std::size_t k = 0; k + 1 < path.size(); ++k)
      through_centre = through_centre || std::abs(path[k] - path[k + 1]) == 3;
    EXPECT_EQ(pixel_at(page, c.x, c.y), through_centre ? rgb_red : rgb_blue) << "centre";
  }
}

// The page as the kit draws it: each thumbnail at its place on the sheet, every edge in
// blue once each way, then the path's edges in red thick lines from the start vertex on.
RgbImage draw_reference_page() {
  const Listing listing = list_paths();
  return draw_alone(ScreenText::none, [&] {
    const Colour blue = map_colour(0, 0, 255), red = map_colour(255, 0, 0);
    for (int i = 0; i < thumbnail_count; ++i) {
      const Position c = thumbnail_centre(i);
      const auto x = [&](int v) { return c.x + vertex_offset[v].x; };
      const auto y = [&](int v) { return c.y + vertex_offset[v].y; };
      for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 6; ++b)
          if (b != a) draw_line(x(a), y(a), x(b), y(b), blue);
      }
      const Path& path = listing.paths[i];
      for (std::size_t k = 0; k + 1 < path.size(); ++k)
        draw_thick_line(x(path[k]), y(path[k]), x(path[k + 1]), y(path[k + 1]), 1, red);
    }
  });
}

TEST(K6pathsRun, PageIsTheKitsDrawingOfEveryThumbnail) {
  const RgbImage& page = first_run().pages.at(0);
  EXPECT_TRUE(same_pixels(page, draw_reference_page(), "k6paths-page"));
}

TEST(K6pathsRun, DrawsOnlyWithinTheThumbnailsClearOfTheEdges) {
  const RgbImage& page = first_run().pages.at(0);
  int strays = 0;
  for (int y = 0; y < screen_height; ++y) {
    for (int x = 0; x < screen_width; ++x) {
      const bool edge = x == 0 || y == 0 || x == screen_width - 1 || y == screen_height - 1;
      if (pixel_at(page, x, y) != rgb_white && (edge || !in_some_thumbnail(x, y))) ++strays;
    }
  }
  EXPECT_EQ(strays, 0);
}

// Every table, counter and cursor is set again at the start of a run.
TEST(K6pathsRun, RunsAgainInTheSameProcess) {
  const ProgramRun& first = first_run();
  const ProgramRun second = run_program(k6paths::run);
  EXPECT_EQ(second.output, first.output);
  ASSERT_EQ(second.pages.size(), 1u);
  EXPECT_TRUE(same_pixels(second.pages[0], first.pages.at(0), "k6paths-second-run"));
}

}  // namespace
