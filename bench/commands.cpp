// Page export as the user runs it: export-pages all DIR alone, and the entry script's
// `export all DIR` against it in the same iteration loop (warm: the script's checks
// and build step find nothing to do).
#include "bench/commands.h"

#include "bench/targets.h"
#include "tests/support/process.h"

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Returns the seconds, or -1 once the row is marked as skipped, so a caller must return on a
// negative value before it reaches SetIterationTime or a total. `argv` needs at least three words,
// since the failure message reads the first three.
double time_export(benchmark::State& state, const std::vector<std::string>& argv) {
  CommandResult result;
  const double seconds = time_command(argv, result);
  if (result.status != 0)
    state.SkipWithError((argv[0] + " " + argv[1] + " " + argv[2] + " failed: " + result.err).c_str());
  return result.status == 0 ? seconds : -1;
}

void run_tool(benchmark::State& state) {
  const ScratchPath out("tool");
  for (auto _ : state) {
    // Clearing the last export stays out of the figure, because time_command starts its own clock
    // afterwards.
    remove_path(out.path);
    const double seconds = time_export(state, export_command(out.path));
    if (seconds < 0) return;
    state.SetIterationTime(seconds);
  }
}

void run_script(benchmark::State& state) {
  if (!script_runs_this_build(state)) return;
  const ScratchPath by_script("script"), alone("tool");
  const std::vector<std::string> script{source_dir + "/graphsheets", "export", "all", by_script.path};
  if (time_export(state, script) < 0) return;  // warm-up, untimed
  double script_total = 0, tool_total = 0;
  for (auto _ : state) {
    remove_path(by_script.path);
    remove_path(alone.path);
    const double script_seconds = time_export(state, script);
    const double tool_seconds = time_export(state, export_command(alone.path));
    if (script_seconds < 0 || tool_seconds < 0) return;
    state.SetIterationTime(script_seconds);
    script_total += script_seconds, tool_total += tool_seconds;
  }
  // A ratio of totals, so longer iterations weigh more: script runs of 2 s and 4 s against tool
  // runs of 1 s and 3 s give 6 / 4 = 1.5.
  state.counters[counter::over_tool] = script_total / tool_total;
}

}  // namespace

// Only composes the path and creates nothing. The process id keeps benches running side by side
// apart; within one process, paths alive together need different tags, or one destructor would
// remove the other's files.
ScratchPath::ScratchPath(const std::string& tag)
    : path((fs::temp_directory_path() /
            ("graphsheets-bench-" + std::to_string(getpid()) + "-" + tag))
               .string()) {}

ScratchPath::~ScratchPath() { remove_path(path); }

void remove_path(const std::string& path) {
  std::error_code ignored;  // nothing there is the usual case
  fs::remove_all(path, ignored);
}

// A folder that can't be opened gives an end iterator and so a sum of 0. The extension must match
// exactly: .PNG is not counted.
std::uintmax_t png_bytes(const std::string& folder) {
  std::uintmax_t bytes = 0;
  std::error_code error;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, error))
    if (e.is_regular_file() && e.path().extension() == ".png") bytes += e.file_size();
  return bytes;
}

double time_command(const std::vector<std::string>& argv, CommandResult& result) {
  const Clock::time_point start = Clock::now();
  result = run_command(argv, {.folder = run_dir, .empty_environment = true, .set = user_environment()});
  return seconds_since(start);
}

std::vector<std::string> export_command(const std::string& target) {
  return {bin_dir + "/export-pages", "all", target};
}

// The script builds in the checkout's build/; from a bench built elsewhere it would
// start building there from scratch.
bool script_runs_this_build(benchmark::State& state) {
  // Compares text, so another spelling of the same folder, such as a trailing slash, also skips
  // the row.
  if (std::string(BUILD_DIR) == source_dir + "/build") return true;
  state.SkipWithError("the script runs the checkout's build/, and this bench was built elsewhere");
  return false;
}

void register_command_benchmarks() {
  least_time(benchmark::RegisterBenchmark(row::export_tool, run_tool)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             1.0);
  // The count is fixed in place of a least time, as Google Benchmark accepts only one of the two.
  // With the warm-up, four iterations make nine exports: five by the script, four by the tool.
  benchmark::RegisterBenchmark(row::script_export, run_script)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(4);
}
