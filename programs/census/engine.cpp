// The census recorded step by step, for each size a census program may have.
#include "programs/census/engine.h"

#include <utility>

namespace census {
namespace {

// One step per graph, with what the marking from vertex 0 reached.
template <int N>
struct CensusRecorder {
  Recording& r;
  void begin(int) const {}
  void edge(int, int) const {}
  void examined(const Census<N>& c, bool connected) const {
    Step s;
    for (int v = 0; v < N; ++v)
      if (c.visited[v] == 1) s.marks |= bit(v);
    s.find = connected;
    s.found = c.connected_count;
    if (connected) r.finds.push_back(static_cast<int>(r.steps.size()));
    r.steps.push_back(s);
  }
};

template <int N>
void record_census(Recording& r) {
  Census<N> c{};
  build_edge_table(c);
  CensusRecorder<N> recorder{r};
  take_census(c, recorder);
}

// The engine takes the size as a template parameter, a census program says its own at
// run time; these are the sizes it may say.
template <int... N>
void record_census_of(Recording& r, int vertices, std::integer_sequence<int, N...>) {
  ((vertices == N ? record_census<N>(r) : void()), ...);
}

}  // namespace

void record_steps(Recording& r, int vertices) {
  record_census_of(r, vertices, std::integer_sequence<int, 3, 4, 5, 6>{});
}

}  // namespace census
