// The fixed tree's tables, and its path search recorded step by step.
#include "programs/treepath/engine.h"

#include <bit>

namespace treepath {

void fill_child_lists(VertexTable& child_count, ChildRows& children) {
  child_count = {2, 2, 3, 0, 3, 0, 2, 0, 0, 0, 2, 1, 0, 0, 3, 0, 0, 0, 0};
  children = {};
  children[0] = {1, 2};
  children[1] = {3, 4};
  children[2] = {5, 6, 7};
  children[4] = {8, 9, 10};
  children[6] = {11, 12};
  children[10] = {13, 14};
  children[11] = {15};
  children[14] = {16, 17, 18};
}

void build_parent_table(const VertexTable& child_count, const ChildRows& children,
                        VertexTable& parent) {
  parent.fill(0);
  for (int v = 0; v < vertex_count; ++v)
    for (int k = 0; k < child_count[v]; ++k) parent[children[v][k]] = v;
}

// The last vertex found on both chains is where they meet: the path is then known,
// its vertices those of one chain only and the meeting vertex.
void record_steps(Recording& r) {
  VertexTable child_count{}, parent{};
  ChildRows children{};
  fill_child_lists(child_count, children);
  build_parent_table(child_count, children, parent);
  TreeLog log{r};
  AncestorChain first{}, second{};
  const int p = build_ancestor_chain(parent, first_end, first, TreeRecorder{&log});
  log.chain = 2;
  const int q = build_ancestor_chain(parent, second_end, second, TreeRecorder{&log});
  find_common_tail(first, p, second, q, TreeRecorder{&log});
  Step& last = r.steps.back();
  last.find = true;
  last.found = std::popcount(last.marks ^ last.second_marks) + 1;
  r.finds.push_back(static_cast<int>(r.steps.size()) - 1);
}

}  // namespace treepath
