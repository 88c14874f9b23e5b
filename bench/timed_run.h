// A program run whole through the page harness, timed as the bench and its literal
// runner (bench-literal) both time it, so that the two figures are alike.
#pragma once
#include "pages/headless.h"

#include <chrono>
#include <vector>

struct TimedRun {
  double whole = 0;
  std::vector<double> pages;  // from the end of one advance wait to the next wait
};

// Page 1 runs from the moment the Screen is open: SDL's start-up before it is timed
// on its own. The whole run holds it.
inline TimedRun time_run(int (*run)()) {
  using Clock = std::chrono::steady_clock;
  const auto since = [](Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  TimedRun timed;
  const Clock::time_point start = Clock::now();
  Clock::time_point page_start = start;
  run_headless(
      run,
      [&](int) {
        timed.pages.push_back(since(page_start));
        page_start = Clock::now();
      },
      [&] { page_start = Clock::now(); });
  timed.whole = since(start);
  return timed;
}

// The kit's runs and the literal ones take turns in two processes, each evicting the
// other's memory from the caches: every timed run comes straight after an untimed one
// of the same program in the same process, so that both sides are timed warm.
inline TimedRun time_warm_run(int (*run)()) {
  time_run(run);
  return time_run(run);
}
