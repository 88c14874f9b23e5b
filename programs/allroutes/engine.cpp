// The six-vertex graph's route search over its tables.
#include "programs/allroutes/engine.h"

namespace allroutes {

std::array<int, vertex_count> degree{};
std::array<std::array<int, vertex_count>, vertex_count> neighbours{};

namespace {

RouteStack route_stack{};  // the route so far; see RouteStack

// Scans positions 1 to depth from the bottom; the current vertex is not among them.
bool on_route(int vertex, int depth) {
  for (int k = 1; k <= depth; ++k)
    if (route_stack[k] == vertex) return true;
  return false;
}

// Depth-first; a route ends the first time it reaches the target, so depth stays at or
// below 5.
template <typename Found, typename Watch>
void search_routes(int v, int depth, Found found, const Watch& watch) {
  watch.enter(v, depth);
  if (v == target_vertex) {
    found(route_stack, depth);
    watch.back(v);
    return;
  }
  // Never taken, as only the target can come sixth; without it the optimiser, inlining
  // the recursion, cannot see that the stack writes below stay inside route_stack.
  if (depth + 1 >= vertex_count) return;
  for (int i = 0; i < degree[v]; ++i) {
    const int w = neighbours[v][i];
    if (!on_route(w, depth)) {
      route_stack[depth + 1] = v;
      search_routes(w, depth + 1, found, watch);
    } else {
      watch.refuse(v, w);
    }
  }
  watch.back(v);
}

}  // namespace

void fill_neighbour_tables() {
  degree = degrees;
  neighbours = neighbour_rows;
  route_stack = {};
}

void find_routes(int v, int depth, RouteFound found) { search_routes(v, depth, found, Unwatched{}); }

void find_routes_watched(int v, int depth, RouteFound found, const StepCalls& watch) {
  search_routes(v, depth, found, watch);
}

int count_routes() {
  fill_neighbour_tables();
  int routes = 0;
  search_routes(source_vertex, 0, [&routes](const RouteStack&, int) { ++routes; }, Unwatched{});
  return routes;
}

void record_steps(Recording& r) {
  PathLog log{r, target_vertex};
  fill_neighbour_tables();
  search_routes(source_vertex, 0, [](const RouteStack&, int) {}, PathRecorder{&log});
}

}  // namespace allroutes
