// The route at a step, and the recorders the searches are watched through.
#include "programs/recording.h"

// Path steps link backwards by index, so a route is rebuilt by climbing parents instead of being
// copied into each step. Between two calls of enter, the log gathers refusals and returns, which
// the next step takes and clears. Tree steps instead copy chain sets that only grow.
std::array<int, 32> route_at(const Recording& r, int step) {
  std::array<int, 32> route{};
  const Step& s = r.steps[step];
  int k = s.depth;
  // Filled from the deep end: at depth 2 the parent lands in position 2 and its parent in 1.
  // Position 0 stays 0, and the step's own vertex is left out.
  for (int p = s.parent; p >= 0 && k >= 1; p = r.steps[p].parent) route[k--] = r.steps[p].vertex;
  return route;
}

std::array<int, 32> route_of_find(const Recording& r, int k) { return route_at(r, r.finds[k]); }

void PathRecorder::enter(int v, int depth) const {
  Recording& r = log->r;
  Step s;
  s.vertex = static_cast<std::uint8_t>(v);
  s.depth = static_cast<std::uint8_t>(depth);
  s.parent = depth > 0 ? log->chain[depth - 1] : -1;
  s.from = depth > 0 ? r.steps[s.parent].vertex : s.vertex;
  s.marks = log->refused;
  s.backs = static_cast<std::uint8_t>(log->backs);
  s.find = v == log->target;
  s.found = (r.steps.empty() ? 0 : r.steps.back().found) + (s.find ? 1 : 0);
  if (s.find) r.finds.push_back(static_cast<int>(r.steps.size()));
  // Cuts off entries left by a deeper branch, so the chain ends at this step.
  log->chain.resize(depth + 1);
  log->chain[depth] = static_cast<int>(r.steps.size());
  r.steps.push_back(s);
  log->refused = 0;
  log->backs = 0;
}

void TreeLog::push(Step s) {
  s.marks = chains[0];
  s.second_marks = chains[1];
  s.shared_marks = shared;
  r.steps.push_back(s);
}

void TreeRecorder::climb(int from, int to) const {
  log->chains[log->chain - 1] |= bit(from) | bit(to);
  log->push({.vertex = static_cast<std::uint8_t>(to), .from = static_cast<std::uint8_t>(from),
             .depth = static_cast<std::uint8_t>(log->chain)});
}

void TreeRecorder::share(int v) const {
  log->shared |= bit(v);
  log->push({.vertex = static_cast<std::uint8_t>(v), .depth = 0});
}
