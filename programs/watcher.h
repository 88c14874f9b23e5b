// A program as the view of its search knows it: its folder's row, how its search is
// recorded and how a step's state and a find's thumbnail are drawn. Each folder makes
// its own (NAMESPACE::watcher), over its engine's recording and its own drawing; the
// registry hands them to the watcher. Here too the pieces the rows share.
#pragma once
#include "kit/kit.h"
#include "programs/recording.h"

#include <array>

// The frame's column of latest finds: the first one's point, the steps between them,
// how many across, how many in all.
struct FindColumn {
  int x, y, step_x, step_y, across, slots;
};

struct Watcher {
  const char* name;  // the program's, as the registry has it; the registry fills it in
  SearchKind kind;
  int vertices;         // of the graph searched
  int target;           // path: the vertex a route ends at
  const char* find;     // what a find is called: "route"
  const char* finds;    // … and in the plural: "routes"
  void (*record)(Recording& r);
  // The step's graph and search state, large, on the cleared Screen.
  void (*draw_state)(const Recording& r, int step, LabelFont font);
  // The k-th find's thumbnail as the sheet draws it, at the point the sheet's drawing
  // takes (a corner, a centre or an origin, as the program has it).
  void (*draw_find)(const Recording& r, int k, int x, int y);
  FindColumn column;
};

// The frame's parts: the search state on the left, the latest finds from here right.
constexpr int finds_left = 560;
constexpr int finds_top = 40;

// The row of a program with no search: nothing recorded, nothing drawn.
Watcher no_search_watcher();

struct StepColours {
  Colour white, black, red, blue;
};
StepColours step_colours();

// The route so far in red, the vertex tried marked, the vertices refused ringed.
struct PathPicture {
  int (*x)(int v);
  int (*y)(int v);
  int half_width;
  Colour route, refused;
};
void draw_path_state(const Recording& r, int step, const PathPicture& p);

// Each vertex's number, offset (dx, dy) from its point.
void draw_labels(LabelFont font, int vertices, int (*x)(int), int (*y)(int), int dx, int dy);
// The numbers of a ring of `vertices` about (cx, cy), each outside its vertex, the
// angles as the sheet turns them (`turn` for a whole turn).
void draw_ring_labels(LabelFont font, int vertices, int cx, int cy, double radius, double turn);

void draw_no_find(const Recording&, int, int, int);

// The k-th find's route into positions 1 to its depth of a program's route stack, as
// the search held it; its depth.
template <typename RouteStack>
int stack_find(const Recording& r, int k, RouteStack& stack) {
  const std::array<int, 32> route = route_of_find(r, k);
  const int depth = r.steps[r.finds[k]].depth;
  for (int i = 1; i <= depth; ++i) stack[i] = route[i];
  return depth;
}
