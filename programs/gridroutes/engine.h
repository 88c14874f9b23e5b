// The square grid graph and the depth-first search for every self-avoiding route from
// its top-left corner to its bottom-right corner, for any side, drawing nothing;
// gridroutes uses 5 × 5.
#pragma once
#include "programs/recording.h"
#include "programs/watched.h"

#include <array>

namespace gridroutes {

constexpr int grid_side = 5;                         // vertices per row and per column
constexpr int vertex_count = grid_side * grid_side;  // numbered row by row from the top left
constexpr int max_degree = 4;                        // right, up, left, down
constexpr int start_vertex = 0;                      // the top-left corner
constexpr int target_vertex = vertex_count - 1;      // the bottom-right corner

// The side × side grid: vertex i in row i / side and column i mod side.
template <int side>
struct SquareGrid {
  static_assert(side >= 1);
  static constexpr int vertices = side * side;
  static constexpr int target = vertices - 1;  // the bottom-right corner; the start is 0
  std::array<int, vertices> degree{};          // slots in use in each adjacency row
  std::array<std::array<int, max_degree>, vertices> adjacency{};  // row v: v's neighbours
  // Positions 1 to d: the vertices passed on the way to the current one, from the start
  // vertex on; position 0 is never used. The target is never stacked, so
  // vertices - 1 positions suffice.
  std::array<int, vertices> route_stack{};
  int route_count = 0;  // routes found so far
};

using Grid = SquareGrid<grid_side>;

// Each test on its own, each neighbour into the next free slot. The slot order is the
// order in which the search tries the steps, and so the order the routes come out in.
template <int side>
void build_adjacency(SquareGrid<side>& g) {
  constexpr int n = SquareGrid<side>::vertices;
  for (int i = 0; i < n; ++i) {
    int& d = g.degree[i];
    d = 0;
    if ((i + 1) % side != 0) g.adjacency[i][d++] = i + 1;  // right
    if (i >= side) g.adjacency[i][d++] = i - side;         // up, toward row 0
    if (i % side != 0) g.adjacency[i][d++] = i - 1;        // left
    if (i < n - side) g.adjacency[i][d++] = i + side;      // down
  }
}

// 1 if v stands at one of the route-stack positions 1 to depth, else 0.
template <int side>
int on_route(const SquareGrid<side>& g, int v, int depth) {
  for (int k = 1; k <= depth; ++k)
    if (g.route_stack[k] == v) return 1;
  return 0;
}

// v is the current vertex, depth the number of vertices stacked before it. Each route
// found is counted and handed to route_found(depth) while it stands on the stack.
// v is written just before each descent rather than once on entry: a deeper call writes
// only above depth + 1, so the stack is still right for the next slot. The vertex just
// left is on the stack, so no step ever goes straight back. `watch` is told each step.
template <int side, typename RouteFound, typename Watch = Unwatched>
void find_routes(SquareGrid<side>& g, int v, int depth, RouteFound route_found,
                 Watch watch = {}) {
  watch.enter(v, depth);
  if (v == SquareGrid<side>::target) {
    g.route_count += 1;
    route_found(depth);
    watch.back(v);
    return;
  }
  // Never taken: before a vertex other than the target at most vertices - 2 are stacked.
  // Without it the optimiser, inlining the recursion on a small grid, cannot see that
  // the stack writes below stay inside route_stack.
  if (depth + 1 >= SquareGrid<side>::vertices) return;
  for (int k = 0; k < g.degree[v]; ++k) {
    const int w = g.adjacency[v][k];
    if (on_route(g, w, depth) == 0) {
      g.route_stack[depth + 1] = v;
      find_routes(g, w, depth + 1, route_found, watch);
    } else {
      watch.refuse(v, w);
    }
  }
  watch.back(v);
}

// Only slot 0, the step right to vertex 1, is followed from the start; the slots stay
// as they are, and the thumbnails' grid reads the same reduced degree.
template <int side>
void follow_first_step_only(SquareGrid<side>& g) {
  g.degree[start_vertex] = 1;
}

// The whole search of the program's grid, from its first step right, step by step, for
// the view of it.
void record_steps(Recording& r);

}  // namespace gridroutes
