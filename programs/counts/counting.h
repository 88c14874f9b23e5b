// Counting what the programs list, without listing it: connected labelled graphs by a
// recurrence, corner-to-corner grid routes by a search over the frontier of a partial
// route, paths of the complete graph by a recurrence. Beside each, the programs' own
// listing engines for the sizes where listing is feasible, to hold the counts to.
#pragma once
#include "programs/counts/natural.h"

#include <cstdint>

namespace counts {

// Labelled graphs on `vertices` vertices, 1 to 22.
Natural connected_graphs(int vertices);
Natural all_graphs(int vertices);  // 2^C(N,2), what a listing looks at
// Self-avoiding routes from the top-left to the bottom-right corner of the side × side
// grid of vertices, 1 to 15; with first_step_right, those that leave to the right.
Natural grid_routes(int side, bool first_step_right);
// Paths between two given vertices of the complete graph on 2 to 40 vertices.
Natural complete_paths(int vertices);

// The same by listing, through the programs' engines: the census engine for 1 to 8
// vertices, the route search for sides 1 to 7, the path search for 2 to 11 vertices.
std::uint64_t list_connected_graphs(int vertices);
std::uint64_t list_grid_routes(int side, bool first_step_right);
std::uint64_t list_complete_paths(int vertices);

}  // namespace counts
