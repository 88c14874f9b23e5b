// The counts against the known sequences, and against the programs' listing engines
// wherever those can list.
#include "programs/counts/counting.h"
#include "tests/programs/counts/known.h"

#include <gtest/gtest.h>

namespace {

using namespace counts;

TEST(Counts, ConnectedGraphsByTheRecurrenceAreTheKnownOnes) {
  for (std::size_t i = 0; i < connected_graphs_known.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    EXPECT_EQ(decimal(connected_graphs(n)), connected_graphs_known[i]) << "N = " << n;
  }
}

void expect_known_grid_routes(int first, int last) {
  for (int side = first; side <= last; ++side)
    EXPECT_EQ(decimal(grid_routes(side, false)), grid_routes_known[static_cast<std::size_t>(side - 1)])
        << side << " x " << side;
}

TEST(Counts, GridRoutesByTheFrontierAreTheKnownOnes) { expect_known_grid_routes(1, 12); }

// Seconds in a plain build, minutes in the sanitizers' unoptimised one, whose run of
// this test would outlast its time limit: there the sides to 12 above stand for these.
TEST(Counts, GridRoutesByTheFrontierAreTheKnownOnesToFourteen) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the 13 x 13 and 14 x 14 grids are left to the plain build";
#endif
  expect_known_grid_routes(13, static_cast<int>(grid_routes_known.size()));
}

TEST(Counts, CompletePathsByTheRecurrenceAreTheKnownOnes) {
  for (std::size_t i = 0; i < complete_paths_known.size(); ++i) {
    const int n = static_cast<int>(i) + 2;
    EXPECT_EQ(decimal(complete_paths(n)), complete_paths_known[i]) << "K_" << n;
  }
}

// Past 2^64 the table still holds: no graph count exceeds the graphs there are, and
// from N = 2 on at least half of them are connected.
TEST(Counts, ConnectedGraphsStayBetweenHalfAndAllOfTheGraphs) {
  for (int n = 2; n <= 22; ++n) {
    const double connected = approximate(connected_graphs(n));
    const double all = approximate(all_graphs(n));
    EXPECT_LE(connected, all) << "N = " << n;
    EXPECT_GE(connected, all / 2) << "N = " << n;
  }
  EXPECT_EQ(all_graphs(1), natural(1));
  EXPECT_EQ(all_graphs(20), power_of_two(190));
}

// The frontier search and the route search over the same grids, each way of starting.
TEST(CountsBesideListing, FrontierEqualsTheRouteSearchUpToSix) {
  for (const bool first_step_right : {false, true})
    for (int side = 1; side <= 6; ++side)
      EXPECT_EQ(grid_routes(side, first_step_right),
                natural(list_grid_routes(side, first_step_right)))
          << side << " x " << side << (first_step_right ? ", first step right" : "");
}

TEST(CountsBesideListing, RecurrenceEqualsTheCensusUpToSeven) {
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(connected_graphs(n), natural(list_connected_graphs(n))) << "N = " << n;
}

TEST(CountsBesideListing, RecurrenceEqualsThePathSearchUpToTen) {
  for (int n = 2; n <= 10; ++n)
    EXPECT_EQ(complete_paths(n), natural(list_complete_paths(n))) << "K_" << n;
}

}  // namespace
