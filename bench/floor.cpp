// The gridroutes route page against its floor, in the same run: the kit draws each page;
// the floor is that page's own pixels stored into a cleared Screen, each once, plus the
// route search's share of a page. Everything above the floor is the drawing's own work.
#include "bench/bench.h"
#include "bench/targets.h"

#include "kit/kit.h"
#include "kit/pixels.h"
#include "pages/headless.h"
#include "programs/gridroutes/gridroutes.h"
#include "programs/registry.h"

#include <benchmark/benchmark.h>

namespace {

struct SetPixel {
  std::ptrdiff_t offset;  // in words from pixel (0, 0)
  Colour colour;
};

std::vector<Colour> screen_words() {
  std::vector<Colour> words;
  const PixelMemory m = lock_screen();
  for (int y = 0; y < screen_height; ++y)
    words.insert(words.end(), m.base + y * m.pitch, m.base + y * m.pitch + screen_width);
  unlock_screen();
  return words;
}

std::vector<SetPixel> set_pixels(const std::vector<Colour>& words, Colour background) {
  std::vector<SetPixel> pixels;
  const std::ptrdiff_t pitch = lock_screen().pitch;
  unlock_screen();
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      const Colour c = words[static_cast<std::size_t>(y) * screen_width + x];
      if (c != background) pixels.push_back({y * pitch + x, c});
    }
  return pixels;
}

// The floor's store: the page cleared, then every pixel it sets written once.
double replay(const std::vector<SetPixel>& pixels, Colour background) {
  const Clock::time_point start = Clock::now();
  clear_screen(background);
  const PixelMemory m = lock_screen();
  for (const SetPixel& p : pixels) m.base[p.offset] = p.colour;
  unlock_screen();
  return seconds_since(start);
}

// The search alone, every route handed to a callback that only notes it.
double time_search() {
  gridroutes::Grid grid{};
  gridroutes::build_adjacency(grid);
  grid.degree[gridroutes::start_vertex] = 1;  // as the program: only the step right
  int noted = 0;
  const Clock::time_point start = Clock::now();
  gridroutes::find_routes(grid, gridroutes::start_vertex, 0, [&noted](int depth) {
    noted += depth;
    benchmark::DoNotOptimize(noted);
  });
  return seconds_since(start);
}

struct FloorRun {
  std::vector<double> pages, replays, pixels;  // the route pages: all but the first and last
  bool replayed_same = true;                   // the replay gave the page back exactly
};

// At each wait the page is timed and its pixels read, then replayed (the page itself is
// left as it was); the page clock starts again after all that.
FloorRun time_route_pages(const Program& gridroutes) {
  const int waits = gridroutes.waits;
  FloorRun run;
  Colour white = 0;
  Clock::time_point page_start;
  QuietStdout quiet;
  run_headless(
      gridroutes.run,
      [&](int page) {
        const double drawn = seconds_since(page_start);
        if (page > 1 && page < waits) {
          const std::vector<Colour> drawn_page = screen_words();
          const std::vector<SetPixel> pixels = set_pixels(drawn_page, white);
          run.pages.push_back(drawn);
          run.replays.push_back(replay(pixels, white));
          run.pixels.push_back(static_cast<double>(pixels.size()));
          run.replayed_same = run.replayed_same && screen_words() == drawn_page;
        }
        page_start = Clock::now();
      },
      [&] {
        white = map_colour(255, 255, 255);
        page_start = Clock::now();
      });
  return run;
}

// The row's time is the median route page of each run; the search's share of a page is
// the whole search over the pages that hold routes (the last, partial one included).
void run_floor(benchmark::State& state) {
  const Program& gridroutes = *find_program("gridroutes");
  const int waits = gridroutes.waits;
  double page = 0, replayed = 0, search = 0, pixels = 0;
  for (auto _ : state) {
    const FloorRun run = time_route_pages(gridroutes);
    const double searched = time_search() / (waits - 1);
    if (!run.replayed_same || run.pages.empty()) {
      state.SkipWithError("the replayed page differs from the page drawn");
      return;
    }
    state.SetIterationTime(median(run.pages));
    page += median(run.pages), replayed += median(run.replays), search += searched;
    pixels = median(run.pixels);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters[counter::pixels] = pixels;
  state.counters[counter::replay_ms] = replayed / n * 1e3;
  state.counters[counter::search_ms] = search / n * 1e3;
  state.counters[counter::floor_ms] = (replayed + search) / n * 1e3;
  state.counters[counter::over_floor] = page / (replayed + search);
}

}  // namespace

void register_floor_benchmark() {
  least_time(benchmark::RegisterBenchmark(row::floor, run_floor)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             0.05);
}
