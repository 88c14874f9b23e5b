// The six-vertex graph's route search and sheet cursor, apart from the drawing, so that
// the search can be run on its own.
#pragma once
#include <array>

namespace allroutes {

constexpr int vertex_count = 6;
constexpr int source_vertex = 0;  // the top vertex
constexpr int target_vertex = 5;  // the bottom vertex

// Positions 1 to depth: the vertices before the current one, from the source on.
// Position 0 is never used; a route through all six vertices fills 1 to 5.
using RouteStack = std::array<int, vertex_count>;
// Gets each route the moment it is found: positions 1 to depth, then the target.
using RouteFound = void (*)(const RouteStack& route_stack, int depth);

struct SheetCursor {
  int x;  // screen position of the graph origin (0, 0) of the next thumbnail
  int y;
};
constexpr SheetCursor first_sheet_cursor{78, 117};

void fill_neighbour_tables();  // degree and neighbours from constants; an empty route stack
void find_routes(int v, int depth, RouteFound found);
SheetCursor next_sheet_cursor(SheetCursor cursor);
int run();

}  // namespace allroutes
