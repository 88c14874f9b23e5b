// The 5 × 5 grid graph and the depth-first search for every self-avoiding route from
// its top-left corner to its bottom-right corner.
#pragma once
#include <array>

namespace gridroutes {

constexpr int grid_side = 5;                         // vertices per row and per column
constexpr int vertex_count = grid_side * grid_side;  // numbered row by row from the top left
constexpr int max_degree = 4;                        // right, up, left, down
constexpr int start_vertex = 0;                      // the top-left corner
constexpr int target_vertex = vertex_count - 1;      // the bottom-right corner

struct Grid {
  std::array<int, vertex_count> degree{};  // slots in use in each adjacency row
  std::array<std::array<int, max_degree>, vertex_count> adjacency{};  // row v: v's neighbours
  // Positions 1 to d: the vertices passed on the way to the current one, from the start
  // vertex on; position 0 is never used. The target is never stacked, so 24 suffice.
  std::array<int, vertex_count> route_stack{};
  int route_count = 0;  // routes found so far
};

// Each test on its own, each neighbour into the next free slot. The slot order is the
// order in which the search tries the steps, and so the order the routes come out in.
inline void build_adjacency(Grid& g) {
  for (int i = 0; i < vertex_count; ++i) {
    int& d = g.degree[i];
    d = 0;
    if ((i + 1) % grid_side != 0) g.adjacency[i][d++] = i + 1;             // right
    if (i >= grid_side) g.adjacency[i][d++] = i - grid_side;               // up, toward row 0
    if (i % grid_side != 0) g.adjacency[i][d++] = i - 1;                   // left
    if (i < vertex_count - grid_side) g.adjacency[i][d++] = i + grid_side;  // down
  }
}

// 1 if v stands at one of the route-stack positions 1 to depth, else 0.
inline int on_route(const Grid& g, int v, int depth) {
  for (int k = 1; k <= depth; ++k)
    if (g.route_stack[k] == v) return 1;
  return 0;
}

// v is the current vertex, depth the number of vertices stacked before it. Each route
// found is counted and handed to route_found(depth) while it stands on the stack.
// v is written just before each descent rather than once on entry: a deeper call writes
// only above depth + 1, so the stack is still right for the next slot. The vertex just
// left is on the stack, so no step ever goes straight back.
template <typename RouteFound>
void find_routes(Grid& g, int v, int depth, RouteFound route_found) {
  if (v == target_vertex) {
    g.route_count += 1;
    route_found(depth);
    return;
  }
  for (int k = 0; k < g.degree[v]; ++k) {
    const int w = g.adjacency[v][k];
    if (on_route(g, w, depth) == 0) {
      g.route_stack[depth + 1] = v;
      find_routes(g, w, depth + 1, route_found);
    }
  }
}

}  // namespace gridroutes
