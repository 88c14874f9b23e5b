// treepath's pages' words against the pages: the tree's vertices (its blue discs) on the
// first page, and on the second the path's vertices, which are the ones ringed in red.
#include "programs/treepath/treepath.h"
#include "tests/support/pages.h"
#include "tests/support/text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A path vertex's ring, radius 5, is red at its four compass points.
bool ringed(const RgbImage& page, int v) {
  const int x = treepath::tree_x(v), y = treepath::tree_y(v);
  return pixel_at(page, x + 5, y) == rgb_red && pixel_at(page, x - 5, y) == rgb_red &&
         pixel_at(page, x, y + 5) == rgb_red && pixel_at(page, x, y - 5) == rgb_red;
}

TEST(TreepathWords, SayWhatEachPageShows) {
  const ProgramRun run = run_program(treepath::run);
  const int pages = static_cast<int>(run.pages.size());
  ASSERT_EQ(pages, 2);
  const auto words = [](int page) { return std::string(words_of(treepath::page_words(page))); };
  EXPECT_EQ(words(pages), "") << "words past the last page";

  // The tree: every vertex's disc is blue at its centre; none ringed yet.
  const std::vector<int> tree = numbers_in(words(0));
  ASSERT_EQ(tree.size(), 4u) << words(0);
  const Rgb blue{0, 0, 250};
  int discs = 0;
  for (int v = 0; v < treepath::vertex_count; ++v) {
    discs += pixel_at(run.pages[0], treepath::tree_x(v), treepath::tree_y(v)) == blue;
    EXPECT_FALSE(ringed(run.pages[0], v)) << v;
  }
  EXPECT_EQ(tree[0], discs);
  EXPECT_EQ(tree[2], 0);
  EXPECT_EQ(tree[3], discs - 1);
  EXPECT_EQ(count_colour(run.pages[0], rgb_red), 0);

  // The path: its ends, then its vertices in order; exactly those are ringed.
  const std::vector<int> path = numbers_in(words(1));
  ASSERT_GE(path.size(), 5u) << words(1);
  const std::vector<int> along(path.begin() + 2, path.end() - 1);
  EXPECT_EQ(along.front(), path[0]);
  EXPECT_EQ(along.back(), path[1]);
  for (int v = 0; v < treepath::vertex_count; ++v) {
    const bool on_path = std::count(along.begin(), along.end(), v) == 1;
    EXPECT_EQ(ringed(run.pages[1], v), on_path) << v;
  }
  // The chains meet on the path.
  EXPECT_EQ(std::count(along.begin(), along.end(), path.back()), 1);
}

}  // namespace
