// The pieces of k6paths that draw nothing: the path search over a complete graph and
// the closed forms its count is checked against. Both take the number of vertices as a
// parameter; the program uses them on six.
#pragma once
#include "programs/recording.h"
#include "programs/watched.h"

#include <array>

namespace k6paths {

constexpr int vertex_count = 6;
constexpr int start_vertex = 0;
constexpr int target_vertex = 3;
// The search over the complete graph on n vertices toward the vertex `target`.
template <int n, int target>
struct CompletePathSearch {
  static_assert(n >= 2 && target >= 0 && target < n);
  // Position k: the path's k-th vertex. Positions 1 to n - 1 hold a path's vertices
  // before the target; position 0 is never used.
  std::array<int, n> route_stack{};
  int path_counter = 0;  // paths found so far
};

using PathSearch = CompletePathSearch<vertex_count, target_vertex>;

// 1 if v stands at one of the route stack's positions depth, depth - 1, ..., 1.
template <int n, int target>
int on_path(const CompletePathSearch<n, target>& search, int v, int depth) {
  for (int k = depth; k >= 1; --k)
    if (search.route_stack[k] == v) return 1;
  return 0;
}

// Every path from v to the target, depth vertices being on the route stack before v.
// Each path found is counted, then handed to on_found(search, depth): its vertices are
// route_stack[1] to route_stack[depth], then the target. In the complete graph every
// other vertex is a candidate; taking them in ascending order lists the paths in
// lexicographic order. v is written just before each descent: a deeper call writes
// only above position depth + 1, so the stack is still right for the next candidate.
// `watch` is told each step.
template <int n, int target, typename OnFound, typename Watch = Unwatched>
void find_paths(CompletePathSearch<n, target>& search, int v, int depth, OnFound on_found,
                Watch watch = {}) {
  watch.enter(v, depth);
  if (v == target) {
    search.path_counter += 1;
    on_found(search, depth);
    watch.back(v);
    return;
  }
  // Never taken, as only the target can come n-th; without it the optimiser, inlining
  // the recursion, cannot see that the stack writes below stay inside route_stack.
  if (depth + 1 >= n) return;
  for (int w = 0; w < n; ++w) {
    if (w == v) continue;
    if (on_path(search, w, depth) == 1) {
      watch.refuse(v, w);
      continue;
    }
    search.route_stack[depth + 1] = v;
    find_paths(search, w, depth + 1, on_found, watch);
  }
  watch.back(v);
}

// The count check's two closed forms for n vertices, n - 2 of them inner (neither end).
constexpr float e_float = 2.7182817459106445f;  // e rounded to single precision

// (n - 2)!: the orders of the inner vertices.
constexpr int inner_factorial(int n) {
  int f = 1;
  for (int i = 2; i <= n - 2; ++i) f *= i;
  return f;
}

// Ordered selections of any size from the inner vertices: a(m) = m·a(m - 1) + 1 with
// a(0) = 1, taken to m = n - 2.
constexpr int count_selections(int n) {
  int r = 1;
  for (int j = 3; j <= n; ++j) r = r * (j - 2) + 1;
  return r;
}

// e·(n - 2)!, multiplied in single precision; its integer part is the count for n >= 3.
inline float e_times_inner_factorial(int n) {
  return static_cast<float>(inner_factorial(n)) * e_float;
}

// The whole search of the program's graph, step by step, for the view of it.
void record_steps(Recording& r);

}  // namespace k6paths
