// k6paths' page's words against the page: as many paths as it shows thumbnails (each
// one drawing, found as a connected component of its pixels) and as the report counts.
#include "programs/k6paths/k6paths.h"
#include "tests/support/components.h"
#include "tests/support/pages.h"
#include "tests/support/text.h"

#include <string>
#include <vector>

namespace {

TEST(K6pathsWords, SayWhatThePageShows) {
  const ProgramRun run = run_program(k6paths::run);
  const int pages = static_cast<int>(run.pages.size());
  ASSERT_EQ(pages, 1);
  const std::string words(words_of(k6paths::page_words(0)));
  EXPECT_EQ(std::string(words_of(k6paths::page_words(pages))), "") << "words past the last page";

  const std::vector<Component> thumbnails = drawings_at_least(run.pages[0], 40, 40);
  const std::vector<int> n = numbers_in(words);
  ASSERT_EQ(n.size(), 4u) << words;
  ASSERT_EQ(words.rfind("all ", 0), 0u) << words;
  EXPECT_EQ(n[0], static_cast<int>(thumbnails.size()));
  EXPECT_EQ(n[0], numbers_in(run.output).front()) << "the report's count";
  // The path's ends and the graph's size, as the search takes them.
  EXPECT_EQ(n[1], k6paths::start_vertex);
  EXPECT_EQ(n[2], k6paths::target_vertex);
  EXPECT_EQ(n[3], k6paths::vertex_count);
}

}  // namespace
