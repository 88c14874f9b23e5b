// The counts' pages from a real run: one page a table, in the suite's colours, a text
// row for each size its words say it shows, and the red rule under the last size they
// say it lists.
#include "programs/counts/counts.h"
#include "programs/counts/tables.h"
#include "tests/support/pages.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Rgb rgb_blue{0, 0, 255};

const ProgramRun& whole_run() {
  static const ProgramRun run = run_program(counts::run);
  return run;
}

// Whether pixel row y holds the colour left of x_end.
bool row_has(const RgbImage& page, int y, Rgb colour, int x_end) {
  for (int x = 0; x < x_end; ++x)
    if (pixel_at(page, x, y) == colour) return true;
  return false;
}

// The runs of pixel rows holding black in the left half, where every line of text
// begins and no picture is drawn: one for each line of text.
int text_lines(const RgbImage& page) {
  int lines = 0;
  bool in_line = false;
  for (int y = 0; y < page.height; ++y) {
    const bool black = row_has(page, y, rgb_black, page.width / 2);
    lines += black && !in_line;
    in_line = black;
  }
  return lines;
}

// The page's words, "… N = 1 to 20: counted by …, and listed to N = 5": its sizes shown
// and listed, as numbers of rows.
struct Said {
  int shown = 0, listed = 0;
};

Said said_on(int page) {
  const std::vector<int> n = numbers_in(std::string(words_of(counts::page_words(page))));
  if (n.size() != 3) return {};
  return {n[1] - n[0] + 1, n[2] - n[0] + 1};
}

std::vector<int> red_rows(const RgbImage& page) {
  std::vector<int> rows;
  for (int y = 0; y < page.height; ++y)
    if (row_has(page, y, rgb_red, page.width / 2)) rows.push_back(y);
  return rows;
}

TEST(CountsRun, OnePageForEachTableAndNothingWritten) {
  const ProgramRun& run = whole_run();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.pages.size(), counts::count_tables().size());
  EXPECT_EQ(run.output, "");
}

TEST(CountsRun, DrawsInWhiteBlackBlueAndRedOnly) {
  for (const RgbImage& page : whole_run().pages)
    EXPECT_EQ(count_colour(page, rgb_white) + count_colour(page, rgb_black) +
                  count_colour(page, rgb_blue) + count_colour(page, rgb_red),
              screen_width * screen_height);
}

// The title, the headings, a row for each size and the two lines of the note.
TEST(CountsRun, ALineOfTextForEverySizeTheWordsSay) {
  const int pages = static_cast<int>(whole_run().pages.size());
  EXPECT_EQ(std::string(words_of(counts::page_words(pages))), "") << "words past the last page";
  for (int p = 0; p < pages; ++p) {
    const Said said = said_on(p);
    ASSERT_GT(said.shown, said.listed) << words_of(counts::page_words(p));
    EXPECT_EQ(text_lines(whole_run().pages[p]), 2 + said.shown + 2) << "page " << p + 1;
  }
}

// One red rule a page, left of any picture, as far down as the page lists sizes: the rows are evenly spaced,
// so the rule's height is one line through the pages' listed row counts.
TEST(CountsRun, TheRedRuleEndsTheListingTheWordsSay) {
  std::vector<int> listed, rule;
  for (std::size_t p = 0; p < whole_run().pages.size(); ++p) {
    const std::vector<int> red = red_rows(whole_run().pages[p]);
    ASSERT_EQ(red.size(), 1u) << "page " << p + 1;
    listed.push_back(said_on(static_cast<int>(p)).listed);
    rule.push_back(red[0]);
  }
  // Two pages that list differently many sizes give the row step; the others must agree.
  std::size_t other = 1;
  while (other < listed.size() && listed[other] == listed[0]) ++other;
  ASSERT_LT(other, listed.size()) << "every page lists as many sizes";
  const int step = (rule[other] - rule[0]) / (listed[other] - listed[0]);
  EXPECT_GT(step, 0);
  for (std::size_t p = 0; p < listed.size(); ++p)
    EXPECT_EQ(rule[p] - rule[0], step * (listed[p] - listed[0])) << "page " << p + 1;
}

// Beside the grid's table, the frontier in blue and the partial route in red crossing it
// three times: the start's end and the two ends of a piece still to be joined.
TEST(CountsRun, TheGridsPictureCrossesItsFrontierThrice) {
  const auto tables = counts::count_tables();
  std::size_t grid = 0;
  while (grid < tables.size() && std::string(tables[grid].word) != "grid") ++grid;
  ASSERT_LT(grid, tables.size());
  const RgbImage& page = whole_run().pages[grid];
  int frontier = -1, most_blue = 0;
  for (int y = 0; y < page.height; ++y) {
    int blue = 0;
    for (int x = page.width / 2; x < page.width; ++x) blue += pixel_at(page, x, y) == rgb_blue;
    if (blue > most_blue) most_blue = blue, frontier = y;
  }
  ASSERT_GT(most_blue, 100) << "no frontier right of the table";
  int crossings = 0;
  for (int x = page.width / 2; x < page.width; ++x)
    crossings += pixel_at(page, x, frontier) == rgb_red && pixel_at(page, x - 1, frontier) != rgb_red;
  EXPECT_EQ(crossings, 3);
}

}  // namespace
