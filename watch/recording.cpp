// A step in words.
#include "watch/recording.h"

#include "watch/watchers.h"

#include <bit>

namespace {

// "3", "3 and 5", "1, 3 and 5".
std::string list_of(std::uint32_t marks, int vertices) {
  std::string words;
  // Counts the marks still to be written, which picks the separator: for 1, 3 and 5, two are left
  // after 1 (a comma), one after 3 ("and"), none after 5. A mark at or above the vertex count
  // would be counted but never written.
  int left = std::popcount(marks);
  for (int v = 0; v < vertices; ++v) {
    if ((marks & bit(v)) == 0) continue;
    words += std::to_string(v);
    left -= 1;
    words += left > 1 ? ", " : left == 1 ? " and " : "";
  }
  return words;
}

std::string describe_path_step(const Recording& r, int step) {
  const Step& s = r.steps[step];
  // The first step has no step before it, so returning here also protects the look back at step -
  // 1 below.
  if (step == 0) return "start at " + std::to_string(s.vertex);
  std::string words;
  if (s.backs > 0) {
    // Several calls over: the words name where the search stands again, the vertices
    // given up between being off the route the frame shows.
    words += "back from " + std::to_string(r.steps[step - 1].vertex);
    // One call back reads "back from 5; at 3, step to 4"; the place returned to is added only when
    // several calls ended at once.
    if (s.backs > 1) words += " to " + std::to_string(s.from);
    words += "; ";
  }
  const std::string at = "at " + std::to_string(s.from);
  if (s.marks != 0)
    words += at + ": " + list_of(s.marks, r.watcher->vertices) +
             (std::popcount(s.marks) > 1 ? " are" : " is") + " on the route, refused; ";
  words += at + ", step to " + std::to_string(s.vertex);
  if (s.find) words += ": " + std::string(r.watcher->find) + " " + std::to_string(s.found) + " found";
  return words;
}

std::string describe_census_step(const Recording& r, int step) {
  const Step& s = r.steps[step];
  const int vertices = r.watcher->vertices;
  // Graphs are numbered from 0, one to a step, so this number is one less than the step in the
  // title.
  std::string words = "graph " + std::to_string(step) + ": ";
  // Vertex 0 is where the reaching starts, so it is left out of the vertices reached.
  const std::uint32_t others = s.marks & ~bit(0);
  if (s.find) return words + "0 reaches all the others: connected";
  if (others == 0) return words + "0 reaches no other vertex: not connected";
  return words + "0 reaches " + list_of(others, vertices) + " only: not connected";
}

std::string describe_tree_step(const Recording& r, int step) {
  const Step& s = r.steps[step];
  const std::string v = std::to_string(s.vertex);
  // Depth tells the chains apart: 0 is a vertex on both, 1 the first chain, and any other value
  // the second.
  if (s.depth == 0) {
    std::string words = v + " is on both chains";
    if (s.find) words += ": they meet at " + v + ", a path of " + std::to_string(s.found) + " vertices";
    return words;
  }
  // Here from is the child and vertex its parent. The explicit std::string is needed because two
  // plain literals cannot be joined with +.
  return (s.depth == 1 ? "first chain: " : "second chain: ") + std::string("the parent of ") +
         std::to_string(s.from) + " is " + v;
}

}  // namespace

// The watcher's kind picks the wording, and a kind of none gives an empty line. The recording must
// have a watcher, as it is read without a test.
std::string describe_step(const Recording& r, int step) {
  switch (r.watcher->kind) {
    case SearchKind::path:
      return describe_path_step(r, step);
    case SearchKind::census:
      return describe_census_step(r, step);
    case SearchKind::tree:
      return describe_tree_step(r, step);
    case SearchKind::none:
      break;
  }
  return {};
}
