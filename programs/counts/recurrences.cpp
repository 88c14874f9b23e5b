// The two counts a recurrence gives.
#include "programs/counts/counting.h"

#include <vector>

namespace counts {
namespace {

long pairs(int n) { return static_cast<long>(n) * (n - 1) / 2; }

}  // namespace

Natural all_graphs(int vertices) { return power_of_two(static_cast<int>(pairs(vertices))); }

// Vertex 1's component has k vertices: C(N − 1, k − 1) choices of the others, c(k)
// connected graphs on them and any graph at all on the N − k left. Every graph has one
// such split, so 2^C(N,2) = Σ_k C(N − 1, k − 1) · c(k) · 2^C(N − k, 2), and the term
// k = N is c(N) itself. The table's sizes come one after another, so the values found
// are kept: each size then costs one sum.
Natural connected_graphs(int vertices) {
  static std::vector<Natural> connected{Natural(0)};
  while (static_cast<int>(connected.size()) <= vertices) {
    const int n = static_cast<int>(connected.size());
    Natural disconnected = 0, binomial = 1;  // C(n − 1, k − 1)
    for (int k = 1; k < n; ++k) {
      disconnected += binomial * connected[static_cast<std::size_t>(k)] * all_graphs(n - k);
      binomial = binomial * (n - k) / k;
    }
    connected.push_back(all_graphs(n) - disconnected);
  }
  return connected[static_cast<std::size_t>(vertices)];
}

// A path's inner vertices are an ordered selection from the m = n − 2 others: none, or
// a first one (m ways) followed by an ordered selection from the m − 1 left, so
// a(m) = m · a(m − 1) + 1 with a(0) = 1.
Natural complete_paths(int vertices) {
  Natural selections = 1;
  for (int m = 1; m <= vertices - 2; ++m) selections = selections * m + 1;
  return selections;
}

}  // namespace counts
