// k6paths as the view of its search shows it: the complete graph as the sheet lays it
// out, five times larger, the path so far over it, and the latest paths as the sheet's
// thumbnails.
#include "programs/k6paths/k6paths.h"

#include <cmath>

namespace k6paths {
namespace {

constexpr int centre_x = 270, centre_y = 270;
constexpr double radius = 180.0;
constexpr double turn = 6.283185307179586;  // the sheet's full turn
int frame_x(int v) { return centre_x + static_cast<int>(radius * std::cos(v * turn / 6)); }
int frame_y(int v) { return centre_y - static_cast<int>(radius * std::sin(v * turn / 6)); }

void draw_state(const Recording& r, int step, LabelFont font) {
  const StepColours c = step_colours();
  for (int i = 0; i < vertex_count; ++i)
    for (int j = 0; j < vertex_count; ++j)
      if (j != i) draw_line(frame_x(i), frame_y(i), frame_x(j), frame_y(j), c.blue);
  draw_ring_labels(font, vertex_count, centre_x, centre_y, radius, turn);
  draw_path_state(r, step, {frame_x, frame_y, 2, c.red, c.blue});
}

// The sheet's hexagons, three across.
void draw_find(const Recording& r, int k, int x, int y) {
  PathSearch search{};
  const int depth = stack_find(r, k, search.route_stack);
  draw_path_thumbnail_at(x, y, search, depth);
}

}  // namespace

Watcher watcher() {
  return {nullptr, SearchKind::path, vertex_count, target_vertex, "path", "paths", record_steps,
          draw_state, draw_find, {finds_left + 40, finds_top, 75, 75, 3, 18}};
}

}  // namespace k6paths
