// The census engine on its own, and the four census programs run whole, page by page.
#include "programs/census/engine.h"
#include "tests/support/pages.h"
#include "programs/registry.h"

#include <utility>
#include <vector>


namespace {

template <int N>
std::vector<int> connected_subsets() {
  census::Census<N> c;
  build_edge_table(c);
  std::vector<int> found;
  for (int j = 0; j < (1 << c.edge_count); ++j) {
    decode_subset(c, j, [](int, int) {});
    build_adjacency(c);
    if (test_connected(c)) found.push_back(j);
  }
  EXPECT_EQ(c.connected_count, static_cast<int>(found.size()));
  return found;
}

TEST(CensusEngine, CountsTheConnectedGraphs) {
  EXPECT_EQ(connected_subsets<3>().size(), 4u);
  EXPECT_EQ(connected_subsets<4>().size(), 38u);
  EXPECT_EQ(connected_subsets<5>().size(), 728u);
}

TEST(CensusEngine, FindsTheConnectedSubsetsInOrder) {
  EXPECT_EQ(connected_subsets<3>(), (std::vector<int>{3, 5, 6, 7}));
  const std::vector<int> four = connected_subsets<4>();
  EXPECT_EQ(std::vector<int>(four.begin(), four.begin() + 12),
            (std::vector<int>{7, 13, 14, 15, 19, 22, 23, 25, 26, 27, 28, 29}));
  EXPECT_EQ(connected_subsets<5>().front(), 15);
  EXPECT_EQ(connected_subsets<5>().back(), 1023);
}

TEST(CensusEngine, EdgeTablePacksThePairsInLexicographicOrder) {
  census::Census<5> five;
  build_edge_table(five);
  EXPECT_EQ(five.edge_count, 10);
  EXPECT_EQ(five.edge_code, (std::array<int, 10>{1, 2, 3, 4, 7, 8, 9, 13, 14, 19}));
  census::Census<4> four;
  build_edge_table(four);
  EXPECT_EQ(four.edge_code, (std::array<int, 6>{1, 2, 3, 6, 7, 11}));
  census::Census<3> three;
  build_edge_table(three);
  EXPECT_EQ(three.edge_code, (std::array<int, 3>{1, 2, 5}));
}

TEST(CensusEngine, HandsOverTheSetEdgesInIncreasingOrder) {
  census::Census<5> c;
  build_edge_table(c);
  std::vector<std::pair<int, int>> edges;
  decode_subset(c, 0b1000010001, [&](int u, int v) { edges.emplace_back(u, v); });
  EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {3, 4}}));
  EXPECT_EQ(c.edge_bit, (std::array<int, 10>{1, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(CensusEngine, AdjacencyRowsListNeighboursInEdgeOrder) {
  census::Census<4> c;
  build_edge_table(c);
  decode_subset(c, 63, [](int, int) {});
  build_adjacency(c);
  EXPECT_EQ(c.degree, (std::array<int, 4>{3, 3, 3, 3}));
  const std::array<std::array<int, 4>, 4> rows_of_63 = {
      {{1, 2, 3, 0}, {0, 2, 3, 0}, {0, 1, 3, 0}, {0, 1, 2, 0}}};
  for (int v = 0; v < 4; ++v)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.adjacency[v][i], rows_of_63[v][i]) << v << ", " << i;
  // 1-2, 1-3, 2-3: vertex 0 is isolated and the marking reaches it alone.
  decode_subset(c, 56, [](int, int) {});
  build_adjacency(c);
  EXPECT_FALSE(test_connected(c));
  EXPECT_EQ(c.visited_count, 1);
  EXPECT_EQ(c.visited, (std::array<int, 4>{1, 0, 0, 0}));
}

// Entries of clear edges keep stale values: poison them with a real edge, 0-4, before
// each subset. Were any stale entry read, vertex 0 would gain neighbours and graphs
// that are not connected would be counted.
TEST(CensusEngine, NeverReadsTheStaleEndpointsOfClearEdges) {
  census::Census<5> c;
  build_edge_table(c);
  for (int j = 0; j < 1024; ++j) {
    c.edge_from.fill(0);
    c.edge_to.fill(4);
    decode_subset(c, j, [](int, int) {});
    build_adjacency(c);
    test_connected(c);
  }
  EXPECT_EQ(c.connected_count, 728);
}

// The runs, waits and reports come from the registry; the rings are the census's own.
struct CensusProgram {
  const char* name;
  std::vector<int> rings_per_page;
  const Program& program() const { return *find_program(name); }
};

void PrintTo(const CensusProgram& p, std::ostream* os) { *os << p.name; }

const std::vector<int> rings_of_five = {20, 43, 63, 53, 76, 68, 59, 77, 76, 82, 79, 32};

const CensusProgram census_programs[] = {
    {"census3", {4}},
    {"census4", {38}},
    {"census5", rings_of_five},
    {"census5-summary", rings_of_five},
};

// The pixel count of one red connected ring, drawn alone by the kit.
int ring_pixels() {
  const RgbImage page =
      draw_alone(ScreenText::none, [] { draw_circle(400, 300, 29, map_colour(255, 0, 0)); });
  return count_colour(page, rgb_red);
}

class CensusRun : public ::testing::TestWithParam<CensusProgram> {};

TEST_P(CensusRun, PagesRingsAndReport) {
  const CensusProgram& c = GetParam();
  const Program& p = c.program();
  const ProgramRun run = run_program(p.run);
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(static_cast<int>(run.pages.size()), p.waits);
  const int per_ring = ring_pixels();
  for (std::size_t page = 0; page < c.rings_per_page.size(); ++page) {
    // A ring's rightmost point (cx + 29, cy) is red only on a connected thumbnail.
    int rings = 0;
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 10; ++column)
        rings += pixel_at(run.pages[page], 30 + 80 * column + 29, 30 + 60 * row) == rgb_red;
    EXPECT_EQ(rings, c.rings_per_page[page]) << "page " << page + 1;
    EXPECT_EQ(count_colour(run.pages[page], rgb_red), rings * per_ring) << "page " << page + 1;
  }
  // The report comes after the user ends the last page's wait, then one more wait.
  EXPECT_EQ(run.output, p.report);
  for (int wait = 0; wait + 1 < p.waits; ++wait)
    EXPECT_EQ(run.output_at_wait[wait], 0u) << "report out before wait " << wait + 1;
  EXPECT_EQ(run.output_at_wait.back(), p.report.size()) << "report not flushed by the last wait";
  EXPECT_TRUE(same_pixels(run.pages.back(), run.pages[p.waits - 2], std::string(p.name) + "-last"));
}

INSTANTIATE_TEST_SUITE_P(Programs, CensusRun, ::testing::ValuesIn(census_programs),
                         [](const auto& info) { return test_name_for(info.param.name); });

TEST(CensusPages, ThumbnailsSitWhereTheSheetPutsThem) {
  const ProgramRun three = run_program(find_program("census3")->run);
  // census3: one row of 8; rings around subsets 3, 5, 6 and 7.
  for (int column = 0; column < 10; ++column) {
    const int cx = 30 + 80 * column;
    const bool ring = cx == 270 || cx == 430 || cx == 510 || cx == 590;
    EXPECT_EQ(pixel_at(three.pages[0], cx + 29, 30) == rgb_red, ring) << "x " << cx;
    // Vertex 0 sits at (+20, 0): its circle's right point is black on the 8 thumbnails.
    EXPECT_EQ(pixel_at(three.pages[0], cx + 22, 30) == rgb_black, column < 8) << "x " << cx;
  }
  EXPECT_EQ(count_colour(three.pages[0], rgb_black) + count_colour(three.pages[0], rgb_red) +
                count_colour(three.pages[0], rgb_white),
            screen_width * screen_height);

  const ProgramRun five = run_program(find_program("census5")->run);
  EXPECT_EQ(pixel_at(five.pages[0], 430 + 29, 90), rgb_red);  // subset 15, the first ring
  for (int column = 0; column < 10; ++column)
    EXPECT_NE(pixel_at(five.pages[0], 30 + 80 * column + 29, 30), rgb_red);
  // Page 12 holds subsets 990 to 1023, the last at (270, 210).
  EXPECT_EQ(pixel_at(five.pages[11], 270 + 22, 210), rgb_black);
  EXPECT_EQ(pixel_at(five.pages[11], 350 + 22, 210), rgb_white);
  EXPECT_EQ(pixel_at(five.pages[11], 30 + 22, 270), rgb_white);

  const ProgramRun summary = run_program(find_program("census5-summary")->run);
  for (std::size_t page = 0; page < 13; ++page)
    EXPECT_TRUE(same_pixels(summary.pages[page], five.pages[page],
                            "census5-summary-page-" + std::to_string(page + 1)));
}

}  // namespace
