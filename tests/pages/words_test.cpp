// describe_page: each rendered page's one line of words, from its program's folder, and
// none past the last page.
#include "pages/pages.h"
#include "pages/words.h"
#include "tests/support/pages.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Renders the whole registry once, then holds describe_page to the registry's own page_words for
// each page; the set of lines already said starts afresh with each program, so two programs may
// share a line but two pages of one program may not.
TEST(DescribePage, GivesEveryPageOfEveryProgramItsOwnLine) {
  std::vector<ProgramPages> rendered;
  std::string error;
  ASSERT_TRUE(render_all_programs(rendered, error)) << error;
  for (const ProgramPages& p : rendered) {
    SCOPED_TRACE(p.program->name);
    std::set<std::string> said;
    for (std::size_t page = 0; page < p.pages.size(); ++page) {
      const std::string words = describe_page(p, page);
      EXPECT_EQ(words, std::string(words_of(p.program->page_words(static_cast<int>(page)))));
      EXPECT_FALSE(words.empty()) << "page " << page + 1;
      EXPECT_EQ(words.find('\n'), std::string::npos) << words;
      EXPECT_TRUE(said.insert(words).second) << "said of two pages: " << words;
    }
    // Pages count from 0 here, so size() is the first index past the end.
    EXPECT_EQ(describe_page(p, p.pages.size()), "");
  }
  EXPECT_EQ(describe_page(ProgramPages{}, 0), "") << "no program";
}

}  // namespace
