// The census engine beyond the sizes the programs draw: connected labelled graphs on
// N = 1 to 7 vertices, the known sequence 1, 1, 4, 38, 728, 26704, 1866256.
#include "programs/census/engine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

struct Tally {
  int subsets = 0;
  int connected = 0;   // the engine's own running count
  int trees = 0;       // connected with N - 1 edges
  int miscounted = 0;  // subsets whose decoding handed over other than one edge a set bit
};

// Every subset in index order, as the programs visit them.
template <int N>
Tally run_census() {
  census::Census<N> c;
  build_edge_table(c);
  Tally t;
  for (int j = 0; j < (1 << c.edge_count); ++j) {
    int edges = 0;
    decode_subset(c, j, [&](int, int) { ++edges; });
    build_adjacency(c);
    const bool connected = test_connected(c);
    t.miscounted += edges != std::popcount(static_cast<std::uint32_t>(j));
    t.trees += connected && edges == N - 1;
    ++t.subsets;
  }
  t.connected = c.connected_count;
  return t;
}

struct Expected {
  int n, edge_count, connected, trees;  // trees: Cayley's N^(N - 2)
};

template <int N>
void check(const Expected& e) {
  SCOPED_TRACE("N = " + std::to_string(N));
  ASSERT_EQ(e.n, N);
  EXPECT_EQ(census::Census<N>::E, e.edge_count);
  const Tally t = run_census<N>();
  EXPECT_EQ(t.subsets, 1 << e.edge_count);
  EXPECT_EQ(t.connected, e.connected);
  EXPECT_EQ(t.trees, e.trees);
  EXPECT_EQ(t.miscounted, 0);
}

// N = 1 has no edge at all: its one subset, the single vertex, is connected.
TEST(CensusSequence, CountsTheConnectedLabelledGraphsForOneToSevenVertices) {
  const Expected table[] = {
      {1, 0, 1, 1},          {2, 1, 1, 1},         {3, 3, 4, 3},
      {4, 6, 38, 16},        {5, 10, 728, 125},    {6, 15, 26704, 1296},
      {7, 21, 1866256, 16807},
  };
  check<1>(table[0]);
  check<2>(table[1]);
  check<3>(table[2]);
  check<4>(table[3]);
  check<5>(table[4]);
  check<6>(table[5]);
  check<7>(table[6]);
}

// The smallest sizes by hand: N = 2's subsets are the empty graph and the one edge.
TEST(CensusSequence, SmallestSizesDecodeAsExpected) {
  census::Census<1> one;
  build_edge_table(one);
  EXPECT_EQ(one.edge_count, 0);
  decode_subset(one, 0, [](int, int) { ADD_FAILURE() << "N = 1 has no edge"; });
  build_adjacency(one);
  EXPECT_TRUE(test_connected(one));
  EXPECT_EQ(one.visited_count, 1);

  census::Census<2> two;
  build_edge_table(two);
  EXPECT_EQ(two.edge_code, (std::array<int, 1>{1}));
  decode_subset(two, 0, [](int, int) { ADD_FAILURE() << "subset 0 has no edge"; });
  build_adjacency(two);
  EXPECT_FALSE(test_connected(two));
  int seen = 0;
  decode_subset(two, 1, [&](int u, int v) {
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, 1);
    ++seen;
  });
  EXPECT_EQ(seen, 1);
  build_adjacency(two);
  EXPECT_TRUE(test_connected(two));
  EXPECT_EQ(two.connected_count, 1);
}

}  // namespace
