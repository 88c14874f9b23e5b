// The counts against the known sequences, and against the programs' listing engines
// wherever those can list.
#include "programs/counts/counting.h"
#include "tests/programs/counts/known.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace counts;

TEST(Counts, ConnectedGraphsByTheRecurrenceAreTheKnownOnes) {
  for (std::size_t i = 0; i < connected_graphs_known.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    EXPECT_EQ(decimal(connected_graphs(n)), connected_graphs_known[i]) << "N = " << n;
  }
}

// A second way to the same numbers, to N = 30 and on to 100: the graphs' exponential
// generating function is the exponential of the connected ones', whose derivative gives
// n c(n) = n 2^C(n,2) − Σ_k k C(n, k) c(k) 2^C(n − k, 2), with k from 1 to n − 1.
TEST(Counts, ConnectedGraphsAgreeWithTheGeneratingFunctionToAHundred) {
  std::vector<Natural> c(101);
  for (int n = 1; n <= 100; ++n) {
    Natural sum = 0;
    for (int k = 1; k < n; ++k) {
      Natural binomial;
      mpz_bin_uiui(binomial.get_mpz_t(), static_cast<unsigned long>(n), static_cast<unsigned long>(k));
      sum += k * binomial * c[static_cast<std::size_t>(k)] * all_graphs(n - k);
    }
    c[static_cast<std::size_t>(n)] = (n * all_graphs(n) - sum) / n;
  }
  for (const int n : {1, 2, 5, 11, 12, 20, 22, 23, 30, 64, 100})
    EXPECT_EQ(connected_graphs(n), c[static_cast<std::size_t>(n)]) << "N = " << n;
  EXPECT_EQ(decimal(c[30]).size(), 131u);  // 2^435 has 131 digits, and most graphs are connected
}

void expect_known_grid_routes(int first, int last) {
  for (int side = first; side <= last; ++side)
    EXPECT_EQ(decimal(grid_routes(side, false)), grid_routes_known[static_cast<std::size_t>(side - 1)])
        << side << " x " << side;
}

TEST(Counts, GridRoutesByTheFrontierAreTheKnownOnes) { expect_known_grid_routes(1, 12); }

// Seconds in a plain build, minutes in the sanitizers' unoptimised one, whose run of
// this test would outlast its time limit: there the sides to 12 above stand for these.
TEST(Counts, GridRoutesByTheFrontierAreTheKnownOnesToSixteen) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the 13 x 13 to 16 x 16 grids are left to the plain build";
#endif
  expect_known_grid_routes(13, static_cast<int>(grid_routes_known.size()));
}

// Threads share each cell by prefixes, or by slices of every block while the prefixes
// are few: both ways, any number of threads gives the one total.
TEST(Counts, GridRoutesAreTheSameOnOneTwoAndFourThreads) {
#if defined(__SANITIZE_ADDRESS__)
  const int largest = 11;
#else
  const int largest = 13;
#endif
  for (const bool first_step_right : {false, true})
    for (int side = 2; side <= largest; ++side) {
      const Natural one = grid_routes(side, first_step_right, 1);
      for (const int threads : {2, 4})
        EXPECT_EQ(grid_routes(side, first_step_right, threads), one)
            << side << " x " << side << " on " << threads << " threads";
    }
}

// Every word of up to eight plugs, listed by brute force in the letters' order: its rank
// is its place in that list, and the rank's word is the word.
TEST(Counts, FrontierRanksRoundTripOverEveryState) {
  const std::string order = "0S)(";
  for (int plugs = 1; plugs <= 8; ++plugs) {
    std::vector<std::string> valid;
    std::string word(static_cast<std::size_t>(plugs), '0');
    for (int code = 0; code < (1 << (2 * plugs)); ++code) {
      int open = 0, starts = 0;
      bool fits = true;
      for (int i = 0; i < plugs; ++i) {
        const char c = order[static_cast<std::size_t>((code >> (2 * (plugs - 1 - i))) & 3)];
        word[static_cast<std::size_t>(i)] = c;
        if (c == '(') ++open;
        if (c == ')' && open-- == 0) fits = false;
        if (c == 'S' && (open > 0 || starts++ > 0)) fits = false;
      }
      if (fits && open == 0 && starts == 1) valid.push_back(word);
    }
    ASSERT_EQ(frontier_states(plugs), valid.size()) << plugs << " plugs";
    for (std::size_t r = 0; r < valid.size(); ++r) {
      ASSERT_EQ(rank_of_frontier(valid[r]), r) << valid[r];
      ASSERT_EQ(frontier_of_rank(plugs, r), valid[r]) << r;
    }
  }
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
