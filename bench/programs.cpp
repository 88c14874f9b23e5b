// Every program run whole through the page harness on the dummy driver, drawing only,
// by the kit and by the literal rendering in turn; and page export with PNG files, as
// the user runs it.
#include "bench/bench.h"

#include "kit/harness.h"
#include "kit/kit.h"
#include "kit/literal.h"
#include "pages/headless.h"
#include "programs/registry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The programs write their counts to standard output, which carries the table.
class QuietStdout {
 public:
  QuietStdout() {
    std::fflush(stdout);
    saved_ = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

struct TimedRun {
  double whole = 0;
  std::vector<double> pages;  // from the end of one advance wait to the next wait
};

// Page 1 runs from the moment the Screen is open: SDL's start-up before it is timed
// on its own. The whole run holds it.
TimedRun time_run(int (*run)()) {
  TimedRun timed;
  const Clock::time_point start = Clock::now();
  Clock::time_point page_start = start;
  run_headless(
      run,
      [&](int) {
        timed.pages.push_back(seconds_since(page_start));
        page_start = Clock::now();
      },
      [&] { page_start = Clock::now(); });
  timed.whole = seconds_since(start);
  return timed;
}

// Each page's time is its median over the iterations, so one disturbed run does not
// make a page look slow. page_times[page][iteration].
std::vector<double> typical_pages(const std::vector<std::vector<double>>& page_times) {
  std::vector<double> pages;
  for (const auto& times : page_times) pages.push_back(median(times));
  return pages;
}

void add_run(std::vector<std::vector<double>>& page_times, const TimedRun& run) {
  page_times.resize(run.pages.size());
  for (std::size_t p = 0; p < run.pages.size(); ++p) page_times[p].push_back(run.pages[p]);
}

// Each iteration runs the program with the kit, then with the literal rendering: the
// two are measured side by side, under the same conditions.
void run_program(benchmark::State& state, const Program* program) {
  QuietStdout quiet;
  std::vector<std::vector<double>> kit_pages, literal_pages;
  std::vector<double> runs, literal_runs;
  for (auto _ : state) {
    const TimedRun kit = time_run(program->run);
    state.SetIterationTime(kit.whole);
    runs.push_back(kit.whole);
    add_run(kit_pages, kit);
    use_literal_routines(true);
    const TimedRun literal = time_run(program->run);
    use_literal_routines(false);
    literal_runs.push_back(literal.whole);
    add_run(literal_pages, literal);
  }
  const std::vector<double> pages = typical_pages(kit_pages);
  const std::vector<double> before = typical_pages(literal_pages);
  state.counters[counter::pages] = static_cast<double>(pages.size());
  state.counters[counter::median_page] = median(pages);
  state.counters[counter::largest_page] = *std::max_element(pages.begin(), pages.end());
  state.counters[counter::run] = median(runs);
  state.counters[counter::literal_median_page] = median(before);
  state.counters[counter::literal_largest_page] = *std::max_element(before.begin(), before.end());
  state.counters[counter::literal_run] = median(literal_runs);
}

// What open_screen and the label font cost before a program draws anything: part of
// every program's first page and whole run.
void run_startup(benchmark::State& state) {
  use_dummy_display();
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    open_screen("bench", ScreenText::labels);
    close_label_font(open_label_font(20));
    state.SetIterationTime(seconds_since(start));
    close_screen(ScreenText::labels);
  }
}

// One page turn as the thumbnail programs make it, flip_screen then clear_screen: SDL's
// work, the same for every page whatever is drawn on it.
void run_page_turn(benchmark::State& state) {
  use_dummy_display();
  open_screen("bench", ScreenText::none);
  const Colour white = map_colour(255, 255, 255);
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    flip_screen();
    clear_screen(white);
    state.SetIterationTime(seconds_since(start));
  }
  close_screen(ScreenText::none);
}

// export-pages for every program, one process each, PNG files included: what
// ./graphsheets export does once it has checked the build.
void run_export(benchmark::State& state) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                    ("graphsheets-bench-" + std::to_string(getpid()));
  for (auto _ : state) {
    double total = 0;
    for (const Program& p : all_programs()) {
      const std::string command = "cd '" RUN_DIR "' && exec '" BIN_DIR "/export-pages' " +
                                  std::string(p.name) + " '" + (out / p.name).string() +
                                  "' >/dev/null 2>&1";
      const Clock::time_point start = Clock::now();
      const int status = std::system(command.c_str());
      total += seconds_since(start);
      if (status != 0) {
        state.SkipWithError(("export-pages " + std::string(p.name) + " failed").c_str());
        break;
      }
    }
    state.SetIterationTime(total);
  }
  std::filesystem::remove_all(out);
}

}  // namespace

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void register_program_benchmarks() {
  benchmark::RegisterBenchmark("startup", run_startup)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("page turn", run_page_turn)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const Program& p : all_programs()) {
    benchmark::RegisterBenchmark(("program/" + std::string(p.name)).c_str(), run_program, &p)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
  }
  benchmark::RegisterBenchmark("export", run_export)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->MinTime(2.0);
}
