// The grid route search beyond the 5 × 5 grid it draws: corner-to-corner self-avoiding
// routes in the n × n grid graph, n = 1 to 6, the known sequence 1, 2, 12, 184, 8512,
// 1262816, half of them (n >= 2) with a first step to the right.
#include "programs/gridroutes/engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using gridroutes::SquareGrid;

struct Counts {
  int routes = 0;            // the search's own count
  int first_step_right = 0;  // of those, routes whose second vertex is 1
  int invalid = 0;           // routes that leave the grid's edges or revisit a vertex
};

bool grid_step(int side, int a, int b) {
  const int ra = a / side, ca = a % side, rb = b / side, cb = b % side;
  return (ra == rb && (ca - cb == 1 || cb - ca == 1)) ||
         (ca == cb && (ra - rb == 1 || rb - ra == 1));
}

// Checked apart from the search: the route on the stack at this depth, then the target.
template <int side>
bool valid_route(const SquareGrid<side>& g, int depth) {
  static_assert(side * side <= 64);
  std::uint64_t seen = 0;
  int previous = -1;
  for (int k = 1; k <= depth + 1; ++k) {
    const int v = k <= depth ? g.route_stack[k] : SquareGrid<side>::target;
    if (v < 0 || v >= side * side || (seen >> v & 1) != 0) return false;
    if (previous == -1 ? v != 0 : !grid_step(side, previous, v)) return false;
    seen |= std::uint64_t{1} << v;
    previous = v;
  }
  return true;
}

template <int side>
Counts count_routes() {
  Counts c;
  SquareGrid<side> g;
  build_adjacency(g);
  find_routes(g, 0, 0, [&](int depth) {
    const int second = depth >= 2 ? g.route_stack[2] : SquareGrid<side>::target;
    c.first_step_right += second == 1;
    c.invalid += !valid_route(g, depth);
  });
  c.routes = g.route_count;
  return c;
}

// With vertex 0 held to its first slot, the step right, as gridroutes does.
template <int side>
int count_routes_starting_right() {
  SquareGrid<side> g;
  build_adjacency(g);
  g.degree[0] = 1;
  find_routes(g, 0, 0, [](int) {});
  return g.route_count;
}

template <int side>
void check(int expected_routes) {
  SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side));
  const Counts c = count_routes<side>();
  EXPECT_EQ(c.routes, expected_routes);
  EXPECT_EQ(c.invalid, 0);
  if (side >= 2) {
    EXPECT_EQ(2 * c.first_step_right, c.routes);
  }
}

// The 1 × 1 grid's one route is the corner itself: start and target coincide.
TEST(GridSequence, CountsTheCornerToCornerRoutesForSidesOneToSix) {
  check<1>(1);
  check<2>(2);
  check<3>(12);
  check<4>(184);
  check<5>(8512);
  check<6>(1262816);
}

// A test of its own, so that it runs beside the one above.
TEST(GridSequence, HoldingTheFirstStepRightFindsHalfTheRoutes) {
  EXPECT_EQ(count_routes_starting_right<2>(), 2 / 2);
  EXPECT_EQ(count_routes_starting_right<3>(), 12 / 2);
  EXPECT_EQ(count_routes_starting_right<4>(), 184 / 2);
  EXPECT_EQ(count_routes_starting_right<5>(), 8512 / 2);
  EXPECT_EQ(count_routes_starting_right<6>(), 1262816 / 2);
}

// The slots run right, up, left, down on every side, with the degrees a grid has.
TEST(GridSequence, AdjacencyFollowsTheSide) {
  SquareGrid<3> three;
  build_adjacency(three);
  EXPECT_EQ(three.degree, (std::array<int, 9>{2, 3, 2, 3, 4, 3, 2, 3, 2}));
  EXPECT_EQ(three.adjacency[4], (std::array<int, 4>{5, 1, 3, 7}));
  EXPECT_EQ(three.adjacency[8][0], 5);
  EXPECT_EQ(three.adjacency[8][1], 7);
  SquareGrid<1> one;
  build_adjacency(one);
  EXPECT_EQ(one.degree[0], 0);
  SquareGrid<6> six;
  build_adjacency(six);
  int slots = 0;
  for (int d : six.degree) slots += d;
  EXPECT_EQ(slots, 2 * 60);  // 2 · 6 · 5 edges, each from both ends
}

}  // namespace
