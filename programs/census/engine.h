// The census engine: every edge subset of the complete graph on N vertices, decoded,
// turned into adjacency rows and tested for connectedness by marking from vertex 0.
#pragma once
#include "programs/recording.h"

#include <array>
#include <cmath>

namespace census {

template <int N>
struct Census {
  static constexpr int E = N * (N - 1) / 2;
  int edge_count = 0;                  // E once the edge table is built
  std::array<int, E> edge_code{};      // edge k's pair u < v, packed as u·N + v
  std::array<int, E> edge_bit{};       // 1 if edge k is in the current subset
  std::array<int, E> edge_from{};      // u of edge k; valid only while edge_bit[k] is 1
  std::array<int, E> edge_to{};        // v of edge k; valid only while edge_bit[k] is 1
  std::array<int, N> degree{};         // entries in use in each adjacency row
  std::array<std::array<int, N>, N> adjacency{};  // row v: v's neighbours in edge order
  std::array<int, N> visited{};        // 1 once the marking has reached the vertex
  int visited_count = 0;               // vertices reached in the current subset
  int connected_count = 0;             // connected subsets found so far
};

// Pairs in lexicographic order: 0-1, 0-2, …, (N-2)-(N-1).
template <int N>
void build_edge_table(Census<N>& c) {
  int i = 0;
  for (int u = 0; u <= N - 2; ++u)
    for (int v = u + 1; v <= N - 1; ++v) c.edge_code[i++] = u * N + v;
  c.edge_count = Census<N>::E;
}

// Bit k of j is edge k. Each set edge goes to on_edge(u, v) the moment it is decoded.
template <int N, typename OnEdge>
void decode_subset(Census<N>& c, int j, OnEdge on_edge) {
  int rest = j;
  for (int k = 0; k < c.edge_count; ++k) {
    const int b = rest % 2;
    c.edge_bit[k] = b;
    if (b == 1) {
      c.edge_from[k] = c.edge_code[k] / N;
      c.edge_to[k] = c.edge_code[k] % N;
      on_edge(c.edge_from[k], c.edge_to[k]);
    }
    rest /= 2;
  }
}

template <int N>
void build_adjacency(Census<N>& c) {
  c.degree.fill(0);
  for (int l = 0; l < c.edge_count; ++l) {
    if (c.edge_bit[l] != 1) continue;
    const int u = c.edge_from[l], v = c.edge_to[l];
    c.adjacency[u][c.degree[u]++] = v;
    c.adjacency[v][c.degree[v]++] = u;
  }
}

// Depth-first; the recursion is at most N deep.
template <int N>
void mark_reachable(Census<N>& c, int v) {
  c.visited_count += 1;
  c.visited[v] = 1;
  for (int i = 0; i < c.degree[v]; ++i) {
    const int w = c.adjacency[v][i];
    if (c.visited[w] == 0) mark_reachable(c, w);
  }
}

// Counts the subset when the marking from vertex 0 reaches all N vertices.
template <int N>
bool test_connected(Census<N>& c) {
  c.visited_count = 0;
  c.visited.fill(0);
  mark_reachable(c, 0);
  const bool connected = c.visited_count == N;
  if (connected) c.connected_count += 1;
  return connected;
}

// Subset j examined: `observer` is told of the graph as it starts (begin(j)), of each
// of its edges as it is decoded (edge(u, v)), and of the verdict once the marking is
// done (examined(c, connected)). The sheet draws the thumbnails; a view of the search
// records them.
template <int N, typename Observer>
void examine_graph(Census<N>& c, int j, Observer& observer) {
  observer.begin(j);
  decode_subset(c, j, [&observer](int u, int v) { observer.edge(u, v); });
  build_adjacency(c);
  observer.examined(c, test_connected(c));
}

// Every subset in turn, from 0 on.
template <int N, typename Observer>
void take_census(Census<N>& c, Observer& observer) {
  // The bound is a floating-point power of two, exact for these edge counts.
  for (int j = 0; std::pow(2.0, c.edge_count) > static_cast<double>(j); ++j)
    examine_graph(c, j, observer);
}

// The census of the complete graph on `vertices` vertices (3 to 6, the sizes a census
// program may have), one step per graph, with what the marking from vertex 0 reached.
void record_steps(Recording& r, int vertices);

}  // namespace census
