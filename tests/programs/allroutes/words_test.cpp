// allroutes' page's words against the page: as many routes as it shows thumbnails (each
// one drawing, found as a connected component of its pixels), as many to a row as its
// first row holds, and the graph's edges as its rows of neighbours list them.
#include "programs/allroutes/allroutes.h"
#include "tests/support/components.h"
#include "tests/support/pages.h"
#include "tests/support/text.h"

#include <string>
#include <vector>

namespace {

TEST(AllroutesWords, SayWhatThePageShows) {
  const ProgramRun run = run_program(allroutes::run);
  const int pages = static_cast<int>(run.pages.size());
  ASSERT_EQ(pages, 1);
  const std::string words(words_of(allroutes::page_words(0)));
  EXPECT_EQ(std::string(words_of(allroutes::page_words(pages))), "") << "words past the last page";

  // A thumbnail is 78 pixels wide and 156 high; the labels' letters are far smaller.
  const std::vector<Component> thumbnails = drawings_at_least(run.pages[0], 70, 150);
  ASSERT_FALSE(thumbnails.empty());
  int first_row = 0;
  for (const Component& c : thumbnails) first_row += c.top == thumbnails.front().top;

  int ends = 0;
  for (int d : allroutes::degrees) ends += d;
  const std::vector<int> n = numbers_in(words);
  ASSERT_EQ(n.size(), 6u) << words;
  ASSERT_EQ(words.rfind("all ", 0), 0u) << words;
  EXPECT_EQ(n[0], static_cast<int>(thumbnails.size()));
  EXPECT_EQ(n[1], allroutes::source_vertex);
  EXPECT_EQ(n[2], allroutes::target_vertex);
  EXPECT_EQ(n[3], allroutes::vertex_count);
  EXPECT_EQ(n[4], ends / 2);
  EXPECT_EQ(n[5], first_row);
}

}  // namespace
