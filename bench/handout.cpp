// The PDF handout beside the PNG pages: `export-pages all FILE.pdf` and
// `export-pages all DIR`, each run in turn in every iteration so that both are measured
// under the same load, and the handout's size beside the PNG files' together.
#include "bench/bench.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// export-pages all TARGET from the run folder, its output thrown away; the seconds it
// took, or a negative number when it failed.
double time_export_all(const std::string& target) {
  const std::string tool = BIN_DIR "/export-pages";
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(RUN_DIR) == 0)
      execl(tool.c_str(), tool.c_str(), "all", target.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double png_bytes(const fs::path& dir) {
  double bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.path().extension() == ".png") bytes += static_cast<double>(entry.file_size());
  return bytes;
}

void run_handout(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("graphsheets-handout-" + std::to_string(getpid()));
  fs::create_directories(out);
  const fs::path pdf = out / "handout.pdf", pngs = out / "png";
  double png_total = 0;
  for (auto _ : state) {
    const double png = time_export_all(pngs.string());
    const double handout = time_export_all(pdf.string());
    if (png < 0 || handout < 0) {
      state.SkipWithError(png < 0 ? "export-pages all DIR failed" : "export-pages all FILE.pdf failed");
      break;
    }
    png_total += png;
    state.SetIterationTime(handout);
  }
  if (state.iterations() > 0 && fs::exists(pdf)) {
    state.counters[counter::png_export_all] = png_total / static_cast<double>(state.iterations());
    state.counters[counter::handout_bytes] = static_cast<double>(fs::file_size(pdf));
    state.counters[counter::png_bytes] = png_bytes(pngs);
  }
  fs::remove_all(out);
}

}  // namespace

void register_handout_benchmarks() {
  benchmark::RegisterBenchmark("handout", run_handout)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(3.0);
}
