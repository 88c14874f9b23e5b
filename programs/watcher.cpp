// What the programs' watcher rows share: the colours, a path search's state, the
// vertices' numbers, and the row of a program that searches nothing.
#include "programs/watcher.h"

#include <cmath>
#include <string>

namespace {

void record_nothing(Recording&) {}
void draw_nothing_state(const Recording&, int, LabelFont) {}

}  // namespace

// The functions are real ones that do nothing, so the row can be recorded and drawn without
// testing for null.
Watcher no_search_watcher() {
  return {nullptr, SearchKind::none, 0, 0, "", "", record_nothing, draw_nothing_state,
          draw_no_find, {0, 0, 0, 0, 1, 0}};
}

StepColours step_colours() {
  return {map_colour(255, 255, 255), map_colour(0, 0, 0), map_colour(255, 0, 0),
          map_colour(0, 0, 255)};
}

void draw_path_state(const Recording& r, int step, const PathPicture& p) {
  const Step& s = r.steps[step];
  const std::array<int, 32> route = route_at(r, step);
  // Joins only the stacked vertices: at depth 3 this draws 1 to 2 and 2 to 3, and the link from
  // the third to the step's own vertex follows separately, since the route stops before it.
  for (int k = 1; k < s.depth; ++k)
    draw_thick_line(p.x(route[k]), p.y(route[k]), p.x(route[k + 1]), p.y(route[k + 1]),
                    p.half_width, p.route);
  if (s.depth > 0)
    draw_thick_line(p.x(s.from), p.y(s.from), p.x(s.vertex), p.y(s.vertex), p.half_width,
                    p.route);
  // Discs come after the lines so that they lie over them.
  for (int k = 1; k <= s.depth; ++k) fill_disc(p.x(route[k]), p.y(route[k]), 4, p.route);
  fill_disc(p.x(s.vertex), p.y(s.vertex), 7, p.route);
  draw_circle(p.x(s.vertex), p.y(s.vertex), 11, p.route);
  for (int w = 0; w < 32; ++w)
    if ((s.marks & bit(w)) != 0) {
      // Two radii one apart make a thicker ring, just inside the current vertex's ring of 11.
      draw_circle(p.x(w), p.y(w), 9, p.refused);
      draw_circle(p.x(w), p.y(w), 10, p.refused);
    }
}

void draw_labels(LabelFont font, int vertices, int (*x)(int), int (*y)(int), int dx, int dy) {
  for (int v = 0; v < vertices; ++v) {
    const std::string text = std::to_string(v);
    draw_label(font, text.c_str(), x(v) + dx, y(v) + dy);
  }
}

// The sine is subtracted because y grows downward, so a positive turn runs anticlockwise. With 4
// vertices, radius 100 and a turn of 2π, number 0 is drawn at (cx + 123, cy - 12) and number 1 at
// (cx - 5, cy - 140).
void draw_ring_labels(LabelFont font, int vertices, int cx, int cy, double radius, double turn) {
  constexpr double outside = 28;
  constexpr int half_width = 5, half_height = 12;  // of a number at the frame's size
  for (int v = 0; v < vertices; ++v) {
    const double a = v * turn / vertices;
    const std::string text = std::to_string(v);
    draw_label(font, text.c_str(), cx + static_cast<int>((radius + outside) * std::cos(a)) - half_width,
               cy - static_cast<int>((radius + outside) * std::sin(a)) - half_height);
  }
}

// Fills the draw_find place in rows that show no thumbnails.
void draw_no_find(const Recording&, int, int, int) {}
