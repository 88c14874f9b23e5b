// The presenter in a real window: launch of `presenter all` to its first page, a key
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

void run_presenter_launch(benchmark::State& state) {
  if (!have_presenter(state)) return;
  const PagePixels first = exported_pages(all_programs().front().name).front();
  for (auto _ : state) {
    Shown shown;
    if (!launch_to_page(state, {presenter, "all"}, window_environment(Presentation::software),
                        first, 1, true, shown))
      return;
    end_process_group(shown.pid);
    state.SetIterationTime(shown.seconds);
  }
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
  benchmark::RegisterBenchmark(row::presenter_launch, run_presenter_launch)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(8);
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
