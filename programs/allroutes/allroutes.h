// The six-vertex graph's routes drawn: the sheet cursor, the layout of the graph and a
// route's thumbnail, over the search of engine.h.
#pragma once
#include "programs/allroutes/engine.h"
#include "programs/page_words.h"
#include "programs/watcher.h"

#include <array>

namespace allroutes {

struct SheetCursor {
  int x;  // screen position of the graph origin (0, 0) of the next thumbnail
  int y;
};
constexpr SheetCursor first_sheet_cursor{78, 117};

// 0 at the top, 5 at the bottom, 1 and 3 on the left, 2 and 4 on the right; graph units,
// y growing upward.
constexpr std::array<float, vertex_count> layout_x = {0.0f, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f};
constexpr std::array<float, vertex_count> layout_y = {2.0f, 1.0f, 1.0f, -1.0f, -1.0f, -2.0f};

SheetCursor next_sheet_cursor(SheetCursor cursor);
// For a view of the search: a route's thumbnail as the sheet draws it, the graph's
// origin at (x, y).
void draw_route_thumbnail_at(int x, int y, const RouteStack& route, int depth);
int run();
// Each page of a run in words, from 0; none past the last page.
PageWords page_words(int page);
// The view of its search.
Watcher watcher();

}  // namespace allroutes
