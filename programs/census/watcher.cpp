// A census program as the view of its search shows it: the graph examined on the sheet's
// ring of vertices, seven and a half times larger, what the marking from vertex 0
// reached, and the latest connected graphs as the sheet's thumbnails. Built once per
// census program, as census.cpp is.
#include "programs/census/engine.h"
#include "programs/watcher.h"

#include <cmath>

namespace CENSUS_PROGRAM {

void draw_graph_thumbnail(int x, int y, int graph);  // census.cpp's

namespace {

constexpr int N = CENSUS_N;

constexpr int centre_x = 270, centre_y = 270;
constexpr double radius = 150.0;
constexpr double turn = 6.28318;  // the sheet's, short of 2π, for the same offsets
int frame_x(int v) { return centre_x + static_cast<int>(radius * std::cos(v * turn / N)); }
int frame_y(int v) { return centre_y - static_cast<int>(radius * std::sin(v * turn / N)); }

void record(Recording& r) { census::record_steps(r, N); }

// The graph's edges; the vertices the marking reached filled red, the others open;
// ringed in red, as on the sheet, when connected.
void draw_state(const Recording& r, int step, LabelFont font) {
  const StepColours c = step_colours();
  const Step& s = r.steps[step];
  census::Census<N> graph{};
  build_edge_table(graph);
  decode_subset(graph, step, [&](int u, int v) {
    draw_thick_line(frame_x(u), frame_y(u), frame_x(v), frame_y(v), 1, c.black);
  });
  for (int v = 0; v < N; ++v) {
    if ((s.marks & bit(v)) != 0) fill_disc(frame_x(v), frame_y(v), 9, c.red);
    draw_circle(frame_x(v), frame_y(v), 9, c.black);
  }
  draw_ring_labels(font, N, centre_x, centre_y, radius, turn);
  if (s.find) {
    draw_circle(centre_x, centre_y, 215, c.red);
    draw_circle(centre_x, centre_y, 216, c.red);
  }
}

// The sheet's thumbnails, three across.
void draw_find(const Recording& r, int k, int x, int y) { draw_graph_thumbnail(x, y, r.finds[k]); }

}  // namespace

Watcher watcher() {
  return {nullptr, SearchKind::census, N, 0, "connected graph", "connected graphs", record,
          draw_state, draw_find, {finds_left + 40, finds_top, 80, 70, 3, 21}};
}

}  // namespace CENSUS_PROGRAM
