// The tree path's pieces over the tree's tables, drawing nothing: the child lists, the
// parent table, the ancestor chains and their common tail.
#pragma once
#include "programs/recording.h"
#include "programs/watched.h"

#include <array>

namespace treepath {

constexpr int vertex_count = 19;
constexpr int first_end = 3, second_end = 18;  // the path's ends
constexpr int chain_size = 20;  // positions 0 to 19: room for a chain through every vertex

using VertexTable = std::array<int, vertex_count>;  // one entry per vertex
using ChildRows = std::array<VertexTable, vertex_count>;  // row v: v's children, then unused
using AncestorChain = std::array<int, chain_size>;  // position 1 the vertex, up to the root

// The fixed tree: the number of children of each vertex and its children in drawing order.
void fill_child_lists(VertexTable& child_count, ChildRows& children);
// parent[w] = v for every child w of v; the root's entry is 0, the root's own number.
void build_parent_table(const VertexTable& child_count, const ChildRows& children,
                        VertexTable& parent);
// Writes s, its parent, ... up to the root from position 1 on; returns the position of
// the closing 0. Position 0 is left alone. The root is vertex 0 and its own parent
// entry is 0, so 0 both names it and ends the walk. `watch` is told each climb.
template <typename Watch = Unwatched>
int build_ancestor_chain(const VertexTable& parent, int s, AncestorChain& chain,
                         Watch watch = {}) {
  chain[1] = s;
  int i = 1;
  do {
    chain[i + 1] = parent[chain[i]];
    watch.climb(chain[i], chain[i + 1]);
    i += 1;
  } while (chain[i] != 0);
  return i;
}

// The length of the run of equal entries at the ends of chains a (length p) and b
// (length q); never reads in front of position 1 of either. Backward from the last
// positions; stops when the shorter chain is used up. `watch` is told each shared vertex.
template <typename Watch = Unwatched>
int find_common_tail(const AncestorChain& a, int p, const AncestorChain& b, int q,
                     Watch watch = {}) {
  int t = 0;
  while (t < p && t < q && a[p - t] == b[q - t]) {
    watch.share(a[p - t]);
    t += 1;
  }
  return t;
}

// Both ends' climbs and their shared tail, step by step, for the view of the search.
void record_steps(Recording& r);

}  // namespace treepath
