// gridroutes drawn: the numbered grid, the routes' thumbnail sheet and the summary,
// over the search of engine.h.
#pragma once
#include "kit/kit.h"
#include "programs/gridroutes/engine.h"
#include "programs/page_words.h"
#include "programs/watcher.h"

namespace gridroutes {

// The program's pieces, for a view of its search: the first page's numbered grid, the
// pixel of each of its vertices, and a route's thumbnail as the sheet draws it with
// vertex 0 at (x, y), the route being route_stack[1..depth] of `search`, then the target.
void draw_full_grid(LabelFont font);
int full_grid_x(int v);
int full_grid_y(int v);
void draw_route_thumbnail_at(int x, int y, const Grid& search, int depth);

int run();
// Each page of a run in words, from 0; none past the last page.
PageWords page_words(int page);
// The view of its search.
Watcher watcher();

}  // namespace gridroutes
