// The counts: the grid's frontier search on one thread, in a process of its own so that
// its peak memory is its own, and the front end's count command as a user runs it: every
// table, the grid to 10, and the grid to 18 on two cores.
#include "bench/bench.h"
#include "bench/commands.h"
#include "bench/targets.h"

#include "programs/counts/counting.h"
#include "tests/programs/counts/known.h"
#include "tests/support/process.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What a child process took: its time, its peak resident memory and how it ended.
struct ChildRun {
  double seconds = 0, hwm_mb = 0;
  bool ok = false;
};

// `work` in a child on the given cores, its standard output through a pipe to `out`.
template <typename Work>
ChildRun run_child(const std::vector<int>& cores, std::string& out, Work work) {
  int pipe_ends[2];
  ChildRun run;
  if (pipe(pipe_ends) != 0) return run;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
    dup2(pipe_ends[1], STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    _exit(work());
  }
  close(pipe_ends[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = seconds_since(start);
  run.hwm_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void report(benchmark::State& state, const ChildRun& run, const char* what) {
  if (!run.ok) {
    state.SkipWithError(what);
    return;
  }
  state.SetIterationTime(run.seconds);
  state.counters[counter::hwm_mb] = run.hwm_mb;
}

// The grid's routes at one side, on one thread on core 0, held to the known count.
void run_grid_side(benchmark::State& state, int side) {
  for (auto _ : state) {
    std::string out;
    const ChildRun run = run_child({0}, out, [side] {
      const bool right = decimal(counts::grid_routes(side, false, 1)) ==
                         grid_routes_known[static_cast<std::size_t>(side - 1)];
      return right ? 0 : 1;
    });
    report(state, run, "the grid's count is not the known one");
  }
}

void run_grid_counts(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int side = 1; side <= 12; ++side)
      benchmark::DoNotOptimize(counts::grid_routes(side, false, 1));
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

// The whole command on cores 0 and 1, the 18 x 18 grid's count held to the known one.
void run_count_grid_18(benchmark::State& state) {
  const std::string frontend = bin_dir + "/graphsheets";
  for (auto _ : state) {
    std::string out;
    const ChildRun run = run_child({0, 1}, out, [&frontend] {
      execl(frontend.c_str(), frontend.c_str(), "count", "grid", "--up-to", "18", nullptr);
      return 127;
    });
    const bool found = out.find(" " + grid_routes_at_18 + " ") != std::string::npos;
    report(state, {run.seconds, run.hwm_mb, run.ok && found}, "count grid --up-to 18 failed or miscounted");
  }
}

}  // namespace

void register_count_benchmarks() {
  least_time(benchmark::RegisterBenchmark(row::grid_counts, run_grid_counts)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             1.0);
  for (const auto& [name, side] : {std::pair{row::grid_14, 14}, {row::grid_15, 15}, {row::grid_16, 16}})
    benchmark::RegisterBenchmark(name, run_grid_side, side)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(side < 16 ? 3 : 1);
  benchmark::RegisterBenchmark(row::count_command, run_count_command, std::vector<std::string>{})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark(row::count_grid_10, run_count_command,
                               std::vector<std::string>{"grid", "--up-to", "10"})
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark(row::count_grid_18, run_count_grid_18)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
}
