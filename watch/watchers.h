// The programs as the view of their search knows them, one row each: how its search is
// recorded and how a step's state and a find's thumbnail are drawn.
#pragma once
#include "kit/kit.h"
#include "watch/recording.h"

#include <span>
#include <string_view>

// The frame's column of latest finds: the first one's point, the steps between them,
// how many across, how many in all.
struct FindColumn {
  int x, y, step_x, step_y, across, slots;
};

struct Watcher {
  const char* name;  // the program's, as the registry has it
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

std::span<const Watcher> all_watchers();
const Watcher* find_watcher(std::string_view name);

// The whole search of `program`, recorded.
Recording record_search(const Program& program);
