// The program's grid searched with each step recorded.
#include "programs/gridroutes/engine.h"

namespace gridroutes {

void record_steps(Recording& r) {
  PathLog log{r, target_vertex};
  Grid grid{};
  build_adjacency(grid);
  follow_first_step_only(grid);
  find_routes(grid, start_vertex, 0, [](int) {}, PathRecorder{&log});
}

}  // namespace gridroutes
