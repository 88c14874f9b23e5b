// Every program run whole through the page harness on the dummy driver, drawing only,
// by the kit with the literal rendering beside it; and SDL's own share of a run.
#include "bench/bench.h"
#include "bench/targets.h"

#include "kit/harness.h"
#include "kit/kit.h"
#include "kit/literal.h"
#include "pages/headless.h"
#include "programs/registry.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

namespace {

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
// make a page look slow.
class PageTimes {
 public:
  void add(const TimedRun& run) {
    times_.resize(run.pages.size());
    for (std::size_t p = 0; p < run.pages.size(); ++p) times_[p].push_back(run.pages[p]);
  }
  std::vector<double> typical() const {
    std::vector<double> pages;
    for (const auto& times : times_) pages.push_back(median(times));
    return pages;
  }

 private:
  std::vector<std::vector<double>> times_;  // [page][iteration]
};

// Each iteration runs the program with the kit, then with the literal rendering: the
// two are measured side by side, under the same conditions. The row's time is the kit's.
void run_program(benchmark::State& state, const Program* program) {
  QuietStdout quiet;
  PageTimes pages;
  double kit = 0, literal = 0;
  for (auto _ : state) {
    const TimedRun by_kit = time_run(program->run);
    use_literal_routines(true);
    const TimedRun by_literal = time_run(program->run);
    use_literal_routines(false);
    state.SetIterationTime(by_kit.whole);
    pages.add(by_kit);
    kit += by_kit.whole, literal += by_literal.whole;
  }
  const std::vector<double> typical = pages.typical();
  state.counters[counter::pages] = static_cast<double>(typical.size());
  state.counters[counter::median_page_ms] = median(typical) * 1e3;
  state.counters[counter::largest_page_ms] = largest(typical) * 1e3;
  state.counters[counter::literal_ms] = literal / static_cast<double>(state.iterations()) * 1e3;
  state.counters[counter::speed_up] = literal / kit;
}

// All eight one after another, each by the kit, then by the literal rendering; and the
// largest page of any program but gridroutes, whose pages have targets of their own.
void run_all_eight(benchmark::State& state) {
  QuietStdout quiet;
  const std::span<const Program> programs = all_programs();
  std::vector<PageTimes> pages(programs.size());
  double kit = 0, literal = 0;
  for (auto _ : state) {
    double by_kit = 0, by_literal = 0;
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const TimedRun run = time_run(programs[i].run);
      pages[i].add(run);
      by_kit += run.whole;
      use_literal_routines(true);
      by_literal += time_run(programs[i].run).whole;
      use_literal_routines(false);
    }
    state.SetIterationTime(by_kit);
    kit += by_kit, literal += by_literal;
  }
  double others = 0;
  for (std::size_t i = 0; i < programs.size(); ++i)
    if (std::string_view(programs[i].name) != "gridroutes")
      others = std::max(others, largest(pages[i].typical()));
  state.counters[counter::others_largest_page_ms] = others * 1e3;
  state.counters[counter::literal_ms] = literal / static_cast<double>(state.iterations()) * 1e3;
  state.counters[counter::speed_up] = literal / kit;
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

}  // namespace

QuietStdout::QuietStdout() {
  std::fflush(stdout);
  saved_ = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
}

QuietStdout::~QuietStdout() {
  std::fflush(stdout);
  dup2(saved_, 1);
  close(saved_);
}

void register_program_benchmarks() {
  benchmark::RegisterBenchmark("sdl/startup", run_startup)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("sdl/page turn", run_page_turn)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (const Program& p : all_programs()) {
    least_time(benchmark::RegisterBenchmark(("program/" + std::string(p.name)).c_str(), run_program, &p)
                   ->UseManualTime()
                   ->Unit(benchmark::kMillisecond),
               0.3);
  }
  least_time(benchmark::RegisterBenchmark(row::all_eight, run_all_eight)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             0.3);
}
