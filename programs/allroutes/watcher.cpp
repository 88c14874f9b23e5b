// allroutes as the view of its search shows it: the graph at twice the sheet's scale,
// the route so far over it, and the latest routes as the sheet's thumbnails.
#include "programs/allroutes/allroutes.h"

namespace allroutes {
namespace {

// The sheet's layout, twice its scale.
constexpr int centre_x = 270, centre_y = 270, frame_scale = 90;
int frame_x(int v) { return centre_x + static_cast<int>(frame_scale * layout_x[v]); }
int frame_y(int v) { return centre_y - static_cast<int>(frame_scale * layout_y[v]); }

void draw_state(const Recording& r, int step, LabelFont font) {
  const StepColours c = step_colours();
  for (int u = 0; u < vertex_count; ++u)
    for (int i = 0; i < degrees[u]; ++i) {
      const int w = neighbour_rows[u][i];
      draw_line(frame_x(u), frame_y(u), frame_x(w), frame_y(w), c.black);
    }
  draw_labels(font, vertex_count, frame_x, frame_y, -26, -30);
  draw_path_state(r, step, {frame_x, frame_y, 3, c.red, c.black});
}

// The sheet's graphs, two across.
void draw_find(const Recording& r, int k, int x, int y) {
  RouteStack stack{};
  const int depth = stack_find(r, k, stack);
  draw_route_thumbnail_at(x, y, stack, depth);
}

}  // namespace

Watcher watcher() {
  return {nullptr, SearchKind::path, vertex_count, target_vertex, "route", "routes", record_steps,
          draw_state, draw_find, {finds_left + 60, 110, 120, 185, 2, 4}};
}

}  // namespace allroutes
