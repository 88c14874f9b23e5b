// The counts: the grid's by the frontier search in process, on this one core, and the
// front end's count command as a user runs it, whole and to the 14 x 14 grid.
#include "bench/bench.h"
#include "bench/commands.h"
#include "bench/targets.h"

#include "programs/counts/counting.h"
#include "tests/support/process.h"

#include <benchmark/benchmark.h>

namespace {

void run_grid_counts(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int side = 1; side <= 12; ++side)
      benchmark::DoNotOptimize(counts::grid_routes(side, false));
    state.SetIterationTime(seconds_since(start));
  }
}

void run_count_command(benchmark::State& state, std::vector<std::string> words) {
  std::vector<std::string> argv{bin_dir + "/graphsheets", "count"};
  argv.insert(argv.end(), words.begin(), words.end());
  for (auto _ : state) {
    CommandResult result;
    const double seconds = time_command(argv, result);
    if (result.status != 0) {
      state.SkipWithError(("graphsheets count failed: " + result.err).c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}

}  // namespace

void register_count_benchmarks() {
  least_time(benchmark::RegisterBenchmark(row::grid_counts, run_grid_counts)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             1.0);
  benchmark::RegisterBenchmark(row::count_command, run_count_command, std::vector<std::string>{})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(2);
  benchmark::RegisterBenchmark(row::count_grid_14, run_count_command,
                               std::vector<std::string>{"grid", "--up-to", "14"})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}
