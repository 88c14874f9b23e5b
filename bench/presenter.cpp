// The presenter in a real window: launch of `presenter all` to its first page, beside a
// plain census5 window's launch to its first page in the same loop; a key
// press to the next page in a window at factor 1 (through every page of the eight, and
// then its resident memory) and full screen at factor 2 (on the bench's 1920 × 1200
// screen, the largest whole factor).
// Skipped with a note while the build has no presenter.
#include "bench/targets.h"
#include "bench/windows.h"
#include "programs/registry.h"
#include "tests/support/process.h"

#include <unistd.h>

namespace {

const std::string presenter = bin_dir + "/presenter";

bool have_presenter(benchmark::State& state) {
  if (access(presenter.c_str(), X_OK) == 0) return have_x_server(state);
  state.SkipWithError("no presenter in this build");
  return false;
}

// Every page of the eight in the tour's order, as `presenter all` shows them.
std::vector<PagePixels> all_pages() {
  std::vector<PagePixels> pages;
  for (const Program& p : all_programs())
    for (PagePixels& page : exported_pages(p.name)) pages.push_back(std::move(page));
  return pages;
}

// The seconds from the launch to `page` on screen; the process ended then. Negative
// when it did not get there (the row is skipped, with the reason).
double seconds_to_page(benchmark::State& state, const std::vector<std::string>& argv,
                       const PagePixels& page) {
  Shown shown;
  if (!launch_to_page(state, argv, window_environment(Presentation::software), page, 1, true,
                      shown))
    return -1;
  end_process_group(shown.pid);
  return shown.seconds;
}

void run_presenter_launch(benchmark::State& state) {
  if (!have_presenter(state)) return;
  const PagePixels first = exported_pages(all_programs().front().name).front();
  const char* plain = "census5";
  const PagePixels plain_first = exported_pages(plain).front();
  double presenter_total = 0, plain_total = 0;
  for (auto _ : state) {
    const double seconds = seconds_to_page(state, {presenter, "all"}, first);
    const double plain_seconds = seconds_to_page(state, {bin_dir + "/" + plain}, plain_first);
    if (seconds < 0 || plain_seconds < 0) return;
    state.SetIterationTime(seconds);
    presenter_total += seconds, plain_total += plain_seconds;
  }
  state.counters[counter::over_window] = presenter_total / plain_total;
}

void run_presenter_key(benchmark::State& state, bool full_screen) {
  if (!have_presenter(state)) return;
  const std::vector<PagePixels> pages = all_pages();
  KeySession session{full_screen ? std::vector<std::string>{presenter, "--fullscreen", "all"}
                                 : std::vector<std::string>{presenter, "all"},
                     window_environment(Presentation::software), &pages, full_screen ? 2 : 1,
                     "Right"};
  if (start_session(state, session)) {
    for (auto _ : state) {
      double seconds = 0;
      if (!turn_page(state, session, seconds)) break;
      state.SetIterationTime(seconds);
    }
  }
  // Its peak after every page of the eight has been shown.
  const double hwm = process_memory_mb(session.shown.pid, "VmHWM");
  end_process_group(session.shown.pid);
  if (!state.error_occurred()) state.counters[counter::hwm_mb] = hwm;
}

}  // namespace

void register_presenter_benchmarks() {
  static_assert(bench_screen_width / 800 >= 2 && bench_screen_height / 600 == 2,
                "the full-screen row expects factor 2 on the bench's screen");
  // Thirty launches of each: on two cores eight pairs put the ratio anywhere from 1.05 to
  // 1.23 from one run to the next, thirty within 0.01 of 1.16.
  benchmark::RegisterBenchmark(row::presenter_launch, run_presenter_launch)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(30);
  const auto pages = [] {
    int n = 0;
    for (const Program& p : all_programs()) n += p.waits;
    return n;
  }();
  benchmark::RegisterBenchmark(row::presenter_key_window, run_presenter_key, false)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(pages - 1);  // through every page
  benchmark::RegisterBenchmark(row::presenter_key_full, run_presenter_key, true)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(24);
}
