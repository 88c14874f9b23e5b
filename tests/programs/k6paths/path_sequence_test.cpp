// The complete-graph path search beyond K6: paths between two given vertices of the
// complete graph on n vertices, n = 2 to 9, the known sequence 1, 2, 5, 16, 65, 326,
// 1957, 13700, each equal to both closed forms of the program's count check.
#include "programs/k6paths/engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

using k6paths::CompletePathSearch;

struct Count {
  int paths = 0;    // the search's own count
  int invalid = 0;  // paths that do not run from 0 to the target over distinct vertices
};

template <int n, int target>
Count list_paths() {
  CompletePathSearch<n, target> search;
  Count listing;
  find_paths(search, 0, 0, [&](const CompletePathSearch<n, target>& found, int depth) {
    std::uint32_t seen = 1u << target;
    bool valid = depth >= 1 && found.route_stack[1] == 0;
    for (int k = 1; k <= depth; ++k) {
      const int v = found.route_stack[k];
      valid = valid && v >= 0 && v < n && (seen >> v & 1) == 0;
      seen |= 1u << v;
    }
    listing.invalid += !valid;
  });
  listing.paths = search.path_counter;
  return listing;
}

// The count from vertex 0 to every other vertex in turn: it must not depend on which.
template <int n, int... targets>
void check(int expected, std::integer_sequence<int, targets...>) {
  SCOPED_TRACE("n = " + std::to_string(n));
  for (const Count& l : {list_paths<n, targets + 1>()...}) {
    EXPECT_EQ(l.paths, expected);
    EXPECT_EQ(l.invalid, 0);
  }
  EXPECT_EQ(k6paths::count_selections(n), expected);
  if (n >= 3) {
    EXPECT_EQ(static_cast<int>(k6paths::e_times_inner_factorial(n)), expected);
  }
}

template <int n>
void check(int expected) {
  check<n>(expected, std::make_integer_sequence<int, n - 1>{});
}

TEST(PathSequence, CountsThePathsBetweenTwoVerticesOfTheCompleteGraph) {
  check<2>(1);
  check<3>(2);
  check<4>(5);
  check<5>(16);
  check<6>(65);
  check<7>(326);
  check<8>(1957);
  check<9>(13700);
}

// What the program prints for n = 6 comes from the same forms: 24·e formed in single
// precision is 65.23876190185547 exactly, not 24 times the double e.
TEST(PathSequence, ClosedFormsForTheProgramsSixVertices) {
  EXPECT_EQ(k6paths::inner_factorial(6), 24);
  EXPECT_EQ(static_cast<double>(k6paths::e_times_inner_factorial(6)), 65.23876190185547);
}

}  // namespace
