// The six-vertex graph's tables and its route search, drawing nothing: every route from
// the top vertex to the bottom one, in the order its rows list the neighbours.
#pragma once
#include "programs/recording.h"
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

// The nine edges 0-1, 0-2, 1-2, 1-3, 2-3, 2-4, 3-4, 3-5, 4-5, each in both ends' rows, in
// the search's order, which decides the order of the routes.
constexpr std::array<int, vertex_count> degrees = {2, 3, 4, 4, 3, 2};
constexpr std::array<std::array<int, vertex_count>, vertex_count> neighbour_rows = {
    {{1, 2}, {0, 2, 3}, {0, 1, 3, 4}, {1, 2, 4, 5}, {2, 3, 5}, {3, 4}}};

// The tables the search and the sheet read: number of neighbours, the entries in use in
// each row; row v, v's neighbours in search order.
extern std::array<int, vertex_count> degree;
extern std::array<std::array<int, vertex_count>, vertex_count> neighbours;

void fill_neighbour_tables();  // degree and neighbours from constants; an empty route stack
void find_routes(int v, int depth, RouteFound found);
// The same search, each step told to `watch` as it is taken.
void find_routes_watched(int v, int depth, RouteFound found, const StepCalls& watch);
// The routes the search finds; it leaves the tables filled, as a run does.
int count_routes();
// The whole search from the top vertex, step by step, for the view of it.
void record_steps(Recording& r);

}  // namespace allroutes
