// The eight programs that search drawn whole headless, the Screen in memory with no video mode,
// beside the same runs on SDL's dummy driver with its video mode in the same loop.
#include "bench/bench.h"
#include "bench/targets.h"

#include "commands/program_names.h"
#include "kit/harness.h"
#include "programs/registry.h"

#include <benchmark/benchmark.h>

namespace {

// Every program that searches whole, one after another, into a sink that keeps nothing:
// the counts' own row times theirs.
double seconds_for_all(int (*run_into)(int (*)(), const PageSink&)) {
  PageSink sink;
  sink.on_page = [] {};
  const Clock::time_point start = Clock::now();
  for (const Program& p : all_programs())
    if (runs_a_search(p.name)) run_into(p.run, sink);
  return seconds_since(start);
}

void run_all_in_memory(benchmark::State& state) {
  QuietStdout quiet;
  double memory = 0, video_mode = 0;
  for (auto _ : state) {
    const double in_memory = seconds_for_all(run_into_sink);
    video_mode += seconds_for_all(run_into_sink_on_dummy_video);
    state.SetIterationTime(in_memory);
    memory += in_memory;
  }
  state.counters[counter::over_video_mode] = memory / video_mode;
}

}  // namespace

void register_headless_benchmarks() {
  least_time(benchmark::RegisterBenchmark(row::all_in_memory, run_all_in_memory)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             0.5);
}
