#include "programs/counts/tables.h"

#include "programs/counts/counting.h"

#include <array>

namespace counts {
namespace {

Natural all_grid_routes(int side) { return grid_routes(side, false); }
std::uint64_t list_all_grid_routes(int side) { return list_grid_routes(side, false); }

// "2^190": as a power, since the digits of the graphs on 20 vertices fill half a page.
std::string all_graphs_shown(int vertices) {
  return "2^" + std::to_string(vertices * (vertices - 1) / 2);
}

// Listed to the sizes a listing ends in about a second or less, and, with --list-too,
// one size more, which may take ten minutes or more (the 7 x 7 grid's routes).
constexpr std::array tables = {
    CountTable{"graphs", "Connected labelled graphs on N vertices", "N",
               "connected", "by the recurrence", "graphs", 1, 20, 22, 7, 8, connected_graphs,
               list_connected_graphs, all_graphs, all_graphs_shown, "graphs", 20, 5,
               {"listed: the census's count, looking at each graph, marking from vertex 0;",
                "connected: by the recurrence over the component of vertex 1"},
               CountPicture::none},
    CountTable{"grid", "Corner-to-corner routes in the n x n grid", "n",
               "routes", "by the frontier search", "routes", 1, 12, 15, 6, 7, all_grid_routes,
               list_all_grid_routes, nullptr, nullptr, "", 10, 4,
               {"listed: the route search's count, one route at a time;",
                "routes: by a search over the frontier of the partial routes, row by row"},
               CountPicture::frontier},
    CountTable{"paths", "Paths between two vertices of the complete graph on n vertices", "n",
               "paths", "by the recurrence", "paths", 2, 20, 40, 10, 11, complete_paths,
               list_complete_paths, nullptr, nullptr, "", 20, 9,
               {"listed: the path search's count, one path at a time;",
                "paths: by a(m) = m a(m - 1) + 1, a(0) = 1, for the m = n - 2 inner vertices"},
               CountPicture::path},
};

}  // namespace

std::span<const CountTable> count_tables() { return tables; }

}  // namespace counts
