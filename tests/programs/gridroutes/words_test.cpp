// gridroutes' pages' words against the pages: the first page is the grid alone, and each
// route page names as many routes as it shows thumbnails (found as connected
// components of their pixels), in order, up to the count the last page gives.
#include "programs/gridroutes/gridroutes.h"
#include "tests/support/components.h"
#include "tests/support/pages.h"
#include "tests/support/text.h"

#include <string>
#include <vector>

namespace {

// A route thumbnail is one drawing, its grid and its route, 36 pixels square; the
// letters of the summary are smaller.
int thumbnails_on(const RgbImage& page) {
  return static_cast<int>(drawings_at_least(page, 30, 30).size());
}

// The grid on the first page is its largest black drawing; a row a little below its top
// crosses each of its vertical lines once, clear of the vertex marks and the numbers.
int columns_of_grid(const RgbImage& page) {
  const std::vector<Component> black =
      find_components(page, [](const Rgb& c) { return c == rgb_black; });
  Component grid;
  for (const Component& c : black)
    if (c.pixels > grid.pixels) grid = c;
  const int y = grid.top + 10;
  int lines = 0;
  for (int x = grid.left; x <= grid.right; ++x)
    lines += pixel_at(page, x, y) == rgb_black &&
             (x == grid.left || pixel_at(page, x - 1, y) != rgb_black);
  return lines;
}

TEST(GridroutesWords, SayWhatEachPageShows) {
  const ProgramRun run = run_program(gridroutes::run);
  const int pages = static_cast<int>(run.pages.size());
  ASSERT_GE(pages, 2);
  const auto words = [](int page) { return std::string(words_of(gridroutes::page_words(page))); };
  EXPECT_EQ(words(pages), "") << "words past the last page";

  // The grid's page: the grid alone, as many columns as the words say, numbered from 0.
  const int side = columns_of_grid(run.pages[0]);
  const std::vector<int> grid = numbers_in(words(0));
  ASSERT_EQ(grid.size(), 7u) << words(0);
  EXPECT_EQ(grid[0], side);
  EXPECT_EQ(grid[1], side);
  EXPECT_EQ(grid[2], side * side);
  EXPECT_EQ(grid[3], 0);
  EXPECT_EQ(grid[4], side * side - 1);
  EXPECT_EQ(count_colour(run.pages[0], rgb_red), 0) << "a route on the grid's page";

  int next = 1, total = 0, last = 0;
  for (int page = 1; page < pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1) + ": " + words(page));
    const std::vector<int> n = numbers_in(words(page));
    ASSERT_GE(n.size(), 3u);
    ASSERT_EQ(words(page).rfind("routes ", 0), 0u);
    EXPECT_EQ(n[0], next);
    EXPECT_EQ(n[1] - n[0] + 1, thumbnails_on(run.pages[page]));
    if (page > 1) {
      EXPECT_EQ(n[2], total) << "one total on every page";
    }
    total = n[2];
    last = n[1];
    next = n[1] + 1;
  }
  EXPECT_EQ(last, total) << "the last page ends the routes";
  // The last page's count and twice it, as its summary draws them.
  const std::vector<int> summary = numbers_in(words(pages - 1));
  ASSERT_EQ(summary.size(), 7u) << words(pages - 1);
  EXPECT_EQ(summary[3], total);
  EXPECT_EQ(summary[6], 2 * total);
  for (int page = 1; page + 1 < pages; ++page)
    EXPECT_EQ(words(page).find("the count"), std::string::npos) << "page " << page + 1;
}

}  // namespace
