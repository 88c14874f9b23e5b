// The six-vertex graph's route search and sheet cursor, apart from the drawing, so that
// the search can be run on its own.
#pragma once
#include "programs/page_words.h"
#include "programs/watched.h"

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

// 0 at the top, 5 at the bottom, 1 and 3 on the left, 2 and 4 on the right; graph units,
// y growing upward.
constexpr std::array<float, vertex_count> layout_x = {0.0f, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f};
constexpr std::array<float, vertex_count> layout_y = {2.0f, 1.0f, 1.0f, -1.0f, -1.0f, -2.0f};
// The nine edges 0-1, 0-2, 1-2, 1-3, 2-3, 2-4, 3-4, 3-5, 4-5, each in both ends' rows, in
// the search's order, which decides the order of the routes.
constexpr std::array<int, vertex_count> degrees = {2, 3, 4, 4, 3, 2};
constexpr std::array<std::array<int, vertex_count>, vertex_count> neighbour_rows = {
    {{1, 2}, {0, 2, 3}, {0, 1, 3, 4}, {1, 2, 4, 5}, {2, 3, 5}, {3, 4}}};

void fill_neighbour_tables();  // degree and neighbours from constants; an empty route stack
void find_routes(int v, int depth, RouteFound found);
// The same search, each step told to `watch` as it is taken.
void find_routes_watched(int v, int depth, RouteFound found, const StepCalls& watch);
SheetCursor next_sheet_cursor(SheetCursor cursor);
// For a view of the search: a route's thumbnail as the sheet draws it, the graph's
// origin at (x, y).
void draw_route_thumbnail_at(int x, int y, const RouteStack& route, int depth);
int run();
// Each page of a run in words, from 0; none past the last page.
PageWords page_words(int page);

}  // namespace allroutes
