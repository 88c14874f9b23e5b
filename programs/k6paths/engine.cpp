// The program's complete graph searched with each step recorded.
#include "programs/k6paths/engine.h"

namespace k6paths {

void record_steps(Recording& r) {
  PathLog log{r, target_vertex};
  PathSearch search{};
  find_paths(search, start_vertex, 0, [](const PathSearch&, int) {}, PathRecorder{&log});
}

}  // namespace k6paths
