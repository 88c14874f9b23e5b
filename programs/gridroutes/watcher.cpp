// gridroutes as the view of its search shows it: the first page's numbered grid, the
// route so far over it, and the latest routes as the sheet's thumbnails.
#include "programs/gridroutes/gridroutes.h"

namespace gridroutes {
namespace {

void draw_state(const Recording& r, int step, LabelFont font) {
  const StepColours c = step_colours();
  draw_full_grid(font);
  draw_path_state(r, step, {full_grid_x, full_grid_y, 2, c.red, c.black});
}

// The sheet's 36-pixel grids, four across.
void draw_find(const Recording& r, int k, int x, int y) {
  Grid g{};
  const int depth = stack_find(r, k, g.route_stack);
  draw_route_thumbnail_at(x, y, g, depth);
}

}  // namespace

Watcher watcher() {
  return {nullptr, SearchKind::path, vertex_count, target_vertex, "route", "routes", record_steps,
          draw_state, draw_find, {finds_left + 10, finds_top, 55, 55, 4, 36}};
}

}  // namespace gridroutes
