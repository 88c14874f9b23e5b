// treepath as the view of its search shows it: the tree as on its first page, each
// chain's climbs and the vertices found on both.
#include "programs/treepath/treepath.h"

namespace treepath {
namespace {

// Each chain's vertices ringed and its climbs drawn, the second chain's rings wider; the
// vertex just reached filled; the shared ones, and at the last step the meeting vertex,
// ringed again.
void draw_state(const Recording& r, int step, LabelFont font) {
  const StepColours c = step_colours();
  const Step& s = r.steps[step];
  draw_tree(font);
  VertexTable child_count{}, parent{};
  ChildRows children{};
  fill_child_lists(child_count, children);
  build_parent_table(child_count, children, parent);
  const std::uint32_t chains[2] = {s.marks, s.second_marks};
  for (int chain = 0; chain < 2; ++chain)
    for (int v = 0; v < vertex_count; ++v) {
      if ((chains[chain] & bit(v)) == 0) continue;
      draw_circle(tree_x(v), tree_y(v), 7 + 4 * chain, c.red);
      if (v != 0 && (chains[chain] & bit(parent[v])) != 0)
        draw_thick_line_clipped(tree_x(v), tree_y(v), tree_x(parent[v]), tree_y(parent[v]), 1,
                                c.red);
    }
  for (int v = 0; v < vertex_count; ++v)
    if ((s.shared_marks & bit(v)) != 0) fill_disc(tree_x(v), tree_y(v), 6, c.red);
  fill_disc(tree_x(s.vertex), tree_y(s.vertex), 5, c.red);
  if (s.find) {
    draw_circle(tree_x(s.vertex), tree_y(s.vertex), 16, c.red);
    draw_circle(tree_x(s.vertex), tree_y(s.vertex), 17, c.red);
  }
}

}  // namespace

// One path, drawn in place: no column of finds.
Watcher watcher() {
  return {nullptr, SearchKind::tree, vertex_count, 0, "path vertex", "path vertices", record_steps,
          draw_state, draw_no_find, {0, 0, 0, 0, 1, 0}};
}

}  // namespace treepath
