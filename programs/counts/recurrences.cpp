// The two counts a recurrence gives.
#include "programs/counts/counting.h"

#include <array>

namespace counts {
namespace {

constexpr int most_vertices = 22;

constexpr int pairs(int n) { return n * (n - 1) / 2; }

// C(n, k) for n up to most_vertices, from Pascal's triangle.
constexpr auto binomials = [] {
  std::array<std::array<std::uint64_t, most_vertices + 1>, most_vertices + 1> c{};
  for (int n = 0; n <= most_vertices; ++n) {
    c[n][0] = 1;
    for (int k = 1; k <= n; ++k) c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
  }
  return c;
}();

}  // namespace

Natural all_graphs(int vertices) { return power_of_two(pairs(vertices)); }

// Vertex 1's component has k vertices: C(N − 1, k − 1) choices of the others, c(k)
// connected graphs on them and any graph at all on the N − k left. Every graph has one
// such split, so 2^C(N,2) = Σ_k C(N − 1, k − 1) · c(k) · 2^C(N − k, 2), and the term
// k = N is c(N) itself.
Natural connected_graphs(int vertices) {
  std::array<Natural, most_vertices + 1> connected{};
  for (int n = 1; n <= vertices; ++n) {
    Natural disconnected;
    for (int k = 1; k < n; ++k)
      add_to(disconnected, multiply(multiply(connected[k], binomials[n - 1][k - 1]),
                                    all_graphs(n - k)));
    connected[n] = subtract(all_graphs(n), disconnected);
  }
  return connected[vertices];
}

// A path's inner vertices are an ordered selection from the m = n − 2 others: none, or
// a first one (m ways) followed by an ordered selection from the m − 1 left, so
// a(m) = m · a(m − 1) + 1 with a(0) = 1.
Natural complete_paths(int vertices) {
  Natural selections = natural(1);
  for (int m = 1; m <= vertices - 2; ++m) {
    selections = multiply(selections, static_cast<std::uint64_t>(m));
    add_to(selections, natural(1));
  }
  return selections;
}

}  // namespace counts
