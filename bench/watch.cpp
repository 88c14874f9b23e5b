// The view of a search: a frame of gridroutes' search drawn headless and captured in its
// colours, as the window shows it, at steps spread over the whole search; a jump, from
// a step to any other, being one such frame (the recording holds every step whole); the
// recording of the search itself, made once as the window opens; and in the watcher's
// window, a key press to the next step's frame on the screen.
#include "bench/bench.h"
#include "bench/targets.h"
#include "bench/windows.h"
#include "tests/support/process.h"

#include "programs/registry.h"
#include "watch/frames.h"
#include "watch/watchers.h"

#include <benchmark/benchmark.h>

namespace {

const Recording& gridroutes_recording() {
  static const Recording r = record_search(*find_program("gridroutes"));
  return r;
}

// Steps spread over the search, far apart and in no order: jumps either way.
int spread_step(int k, int steps) {
  return static_cast<int>((static_cast<long long>(k) * 7919 + 13) % steps);
}

void draw_frames(benchmark::State& state, bool jumps) {
  const Recording& r = gridroutes_recording();
  const int steps = static_cast<int>(r.steps.size());
  std::vector<double> times;
  int k = 0, step = steps / 2;
  for (auto _ : state) {
    step = jumps ? spread_step(k++, steps) : (step + 1) % steps;
    const Clock::time_point start = Clock::now();
    const Page page = frame_page(r, step);
    benchmark::DoNotOptimize(page.indices.data());
    const double seconds = seconds_since(start);
    state.SetIterationTime(seconds);
    times.push_back(seconds * 1000);
  }
  state.counters[counter::median_frame_ms] = median(times);
  state.counters[counter::largest_frame_ms] = largest(times);
}

void record(benchmark::State& state) {
  for (auto _ : state) {
    const Recording r = record_search(*find_program("gridroutes"));
    benchmark::DoNotOptimize(r.steps.data());
  }
}

// The first frames of gridroutes' search as the window shows them, Right after Right.
std::vector<PagePixels> first_frames(int count) {
  std::vector<PagePixels> frames;
  const Recording& r = gridroutes_recording();
  for (int step = 0; step < count; ++step) frames.push_back(page_pixels(frame_page(r, step)));
  return frames;
}

constexpr int window_keys = 40;

void run_watch_key(benchmark::State& state) {
  if (!have_x_server(state)) return;
  const std::vector<PagePixels> frames = first_frames(window_keys + 1);
  KeySession session{{bin_dir + "/watcher", "gridroutes"},
                     window_environment(Presentation::software), &frames, 1, "Right"};
  if (start_session(state, session)) {
    for (auto _ : state) {
      double seconds = 0;
      if (!turn_page(state, session, seconds)) break;
      state.SetIterationTime(seconds);
    }
  }
  end_process_group(session.shown.pid);
}

}  // namespace

void register_watch_benchmarks() {
  benchmark::RegisterBenchmark(row::watch_key, run_watch_key)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(window_keys);
  least_time(benchmark::RegisterBenchmark(row::watch_frame, draw_frames, false)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             0.5);
  least_time(benchmark::RegisterBenchmark(row::watch_jump, draw_frames, true)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             0.5);
  least_time(benchmark::RegisterBenchmark(row::watch_record, record)->Unit(benchmark::kMillisecond),
             0.5);
}
