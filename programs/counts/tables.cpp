#include "programs/counts/tables.h"

#include "programs/counts/counting.h"

#include <array>

namespace counts {
namespace {

Natural all_grid_routes(int side) { return grid_routes(side, false); }

// The search's work: each cell passes every state once for each pass, with its lanes.
double grid_work(int side) {
  const GridPlan plan = plan_grid_routes(side);
  return static_cast<double>(plan.states) * side * side * (plan.passes + 0.25 * plan.primes);
}
double grid_memory(int side) { return static_cast<double>(plan_grid_routes(side).bytes); }
std::uint64_t list_all_grid_routes(int side) { return list_grid_routes(side, false); }

// "2^190": as a power, since the digits of the graphs on 20 vertices fill half a page.
std::string all_graphs_shown(int vertices) {
  return "2^" + std::to_string(vertices * (vertices - 1) / 2);
}

// Listed to the sizes a listing ends in a few milliseconds, for its rate, and, with
// --list-too, to where it takes a second or far more (the 7 x 7 grid's routes, ten
// minutes). The recurrences go on as far as anyone asks; the grid to what memory holds.
constexpr std::array tables = {
    CountTable{"graphs", "Connected labelled graphs on N vertices", "N",
               "connected", "by the recurrence", "graphs", 1, 20, 200, 5, 8, connected_graphs,
               list_connected_graphs, all_graphs, all_graphs_shown, "graphs", 20, 5,
               {"listed: the census's count, looking at each graph, marking from vertex 0;",
                "connected: by the recurrence over the component of vertex 1"}},
    CountTable{"grid", "Corner-to-corner routes in the n x n grid", "n",
               "routes", "by the frontier search", "routes", 1, 12, 30, 4, 7, all_grid_routes,
               list_all_grid_routes, nullptr, nullptr, "", 10, 4,
               {"listed: the route search's count, one route at a time;",
                "routes: by a search over the frontier of the partial routes, row by row"},
               CountPicture::frontier, largest_grid_side, grid_work, grid_memory},
    CountTable{"paths", "Paths between two vertices of the complete graph on n vertices", "n",
               "paths", "by the recurrence", "paths", 2, 20, 200, 8, 11, complete_paths,
               list_complete_paths, nullptr, nullptr, "", 20, 9,
               {"listed: the path search's count, one path at a time;",
                "paths: by a(m) = m a(m - 1) + 1, a(0) = 1, for the m = n - 2 inner vertices"},
               CountPicture::path},
};

}  // namespace

std::span<const CountTable> count_tables() { return tables; }

}  // namespace counts
