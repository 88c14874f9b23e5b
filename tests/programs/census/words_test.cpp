// The census pages' words against the pages themselves: the graphs each sheet holds
// (its thumbnails, found along the sheet's course), how many are ringed in red (the red
// rings, found as connected components), the vertices of a graph (the empty graph's
// circles), the pages' count and the held last sheet with the printed count.
#include "programs/census/sheet.h"
#include "programs/registry.h"
#include "tests/support/components.h"
#include "tests/support/pages.h"
#include "tests/support/text.h"

#include <string>
#include <vector>

namespace {

// What a sheet's words claim.
struct SheetClaim {
  int first = 0, last = 0, total = 0;  // its graphs, from 1, of the total
  int vertices = 0;
  int connected = -1;
};

bool starts_with(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

SheetClaim read_claim(const std::string& words) {
  const std::vector<int> n = numbers_in(words);
  SheetClaim claim;
  std::size_t at = 0;
  if (starts_with(words, "all ") && n.size() >= 2) {
    claim.total = n[at++];
    claim.first = 1;
    claim.last = claim.total;
  } else if (starts_with(words, "graphs ") && n.size() >= 4) {
    claim.first = n[at++];
    claim.last = n[at++];
    claim.total = n[at++];
  } else if (starts_with(words, "graph ") && n.size() >= 3) {
    claim.first = claim.last = n[at++];
    claim.total = n[at++];
  } else {
    ADD_FAILURE() << "not a sheet's words: " << words;
    return claim;
  }
  claim.vertices = n[at++];
  if (words.find(", all of them connected") != std::string::npos ||
      words.find(", both of them connected") != std::string::npos)
    claim.connected = claim.last - claim.first + 1;
  else if (words.find(", none of them connected") != std::string::npos)
    claim.connected = 0;
  else if (at < n.size())
    claim.connected = n[at];
  return claim;
}

// The thumbnails on the page, along the sheet's course from its start: vertex 0 sits 20
// pixels right of a thumbnail's centre, and its circle's right point is black.
int thumbnails_on(const RgbImage& page) {
  int x = census::sheet.start_x, y = census::sheet.start_y, shown = 0;
  do {
    if (pixel_at(page, x + 22, y) != rgb_black) break;
    ++shown;
  } while (!step_sheet_cursor(census::sheet, x, y));
  return shown;
}

std::vector<Component> red_rings(const RgbImage& page) {
  const std::vector<Component> red =
      find_components(page, [](const Rgb& c) { return c == rgb_red; });
  for (const Component& ring : red) {
    EXPECT_EQ(ring.width(), 2 * census::connected_ring_radius + 1);
    EXPECT_EQ(ring.height(), 2 * census::connected_ring_radius + 1);
  }
  return red;
}

// The black circles of the page's first thumbnail, graph 0, which has no edges.
int circles_of_first_graph(const RgbImage& page) {
  const int x = census::sheet.start_x, y = census::sheet.start_y;
  int circles = 0;
  for (const Component& c : find_components(page, [](const Rgb& c) { return c == rgb_black; }))
    circles += c.right < x + census::sheet.column_step / 2 &&
               c.bottom < y + census::sheet.row_step / 2;
  return circles;
}

class CensusWords : public ::testing::TestWithParam<const char*> {};

TEST_P(CensusWords, SayWhatEachPageShows) {
  const Program& program = *find_program(GetParam());
  const ProgramRun run = run_program(program.run);
  const int pages = static_cast<int>(run.pages.size());
  ASSERT_GE(pages, 2);
  const auto words = [&](int page) { return std::string(words_of(program.page_words(page))); };
  EXPECT_EQ(words(pages), "") << "words past the last page";

  // Every page but the held one is a sheet: its graphs follow on from the last sheet's.
  int next = 1, connected = 0;
  SheetClaim claim;
  for (int page = 0; page + 1 < pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1) + ": " + words(page));
    claim = read_claim(words(page));
    EXPECT_EQ(claim.first, next);
    EXPECT_EQ(claim.last - claim.first + 1, thumbnails_on(run.pages[page]));
    EXPECT_EQ(claim.connected, static_cast<int>(red_rings(run.pages[page]).size()));
    EXPECT_EQ(claim.vertices, circles_of_first_graph(run.pages[0]));
    next = claim.last + 1;
    connected += claim.connected;
  }
  EXPECT_EQ(claim.last, claim.total) << "the last sheet ends the graphs";

  // The held page is the last sheet again while the count, the report's, is printed.
  const std::vector<int> reported = numbers_in(run.output);
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), connected);
  EXPECT_TRUE(same_pixels(run.pages[pages - 1], run.pages[pages - 2], "census-words-held"));
  EXPECT_GT(run.output_at_wait[pages - 1], run.output_at_wait[pages - 2]);
  EXPECT_EQ(words(pages - 1), "the last sheet again, " + words(pages - 2) +
                                  ", held for one more key while the count of connected "
                                  "graphs, " +
                                  std::string(group_digits(reported.back()).data()) +
                                  ", is printed");
}

INSTANTIATE_TEST_SUITE_P(Programs, CensusWords,
                         ::testing::Values("census3", "census4", "census5", "census5-summary"),
                         [](const auto& info) { return test_name_for(info.param); });

}  // namespace
