// One call of the thick line at the sizes the programs use, drawn by the kit with the
// literal rendering beside it, in sixteen directions around the middle of the Screen:
// the larger of the kit's fast paths, call by call.
#include "bench/bench.h"

#include "kit/harness.h"
#include "kit/kit.h"
#include "kit/literal.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int centre_x = 400, centre_y = 300;
constexpr int directions = 16;

enum class Shape { thick, thick_clipped };

struct Primitive {
  std::string label;
  Shape shape;
  int size;  // the length of the line
  int half_width;
};

std::vector<Primitive> primitives() {
  std::vector<Primitive> list;
  for (Shape s : {Shape::thick, Shape::thick_clipped})
    for (int w : {1, 3})
      for (int n : {9, 39, 180})
        list.push_back({std::string(s == Shape::thick ? "draw_thick_line" : "draw_thick_line_clipped") +
                            " w" + std::to_string(w) + " " + std::to_string(n),
                        s, n, w});
  return list;
}

struct Segment {
  int x1, y1, x2, y2;
};

// Sixteen segments of about n pixels from the centre: the axes, the diagonals and the
// directions between them, each with its own rounding.
std::array<Segment, directions> segments(int n) {
  std::array<Segment, directions> s{};
  for (int k = 0; k < directions; ++k) {
    const double a = 2 * std::numbers::pi * k / directions;
    s[k] = {centre_x, centre_y, centre_x + static_cast<int>(std::lround(n * std::cos(a))),
            centre_y + static_cast<int>(std::lround(n * std::sin(a)))};
  }
  return s;
}

// The thick lines of one rendering: the kit's, or the literal one beside it.
struct Routines {
  void (*thick)(int, int, int, int, int, Colour);
  void (*thick_clipped)(int, int, int, int, int, Colour);
};

constexpr Routines kit_routines{draw_thick_line, draw_thick_line_clipped};
constexpr Routines literal_routines{literal::draw_thick_line, literal::draw_thick_line_clipped};

void draw(const Routines& by, const Primitive& p, const Segment& s, Colour c) {
  if (p.shape == Shape::thick)
    by.thick(s.x1, s.y1, s.x2, s.y2, p.half_width, c);
  else
    by.thick_clipped(s.x1, s.y1, s.x2, s.y2, p.half_width, c);
}

// The distinct pixels one call sets, averaged over the directions: drawn one by one on a
// cleared Screen and counted.
double pixels_per_call(const Primitive& p, const std::array<Segment, directions>& s) {
  const Colour white = map_colour(255, 255, 255), red = map_colour(255, 0, 0);
  long total = 0;
  for (int k = 0; k < directions; ++k) {
    clear_screen(white);
    draw(kit_routines, p, s[k], red);
    for (int y = 0; y < screen_height; ++y)
      for (int x = 0; x < screen_width; ++x) total += get_pixel(x, y) != white;
  }
  return static_cast<double>(total) / directions;
}

// A batch of calls timed together spreads the clock's own cost, some 20 ns, over them.
constexpr int rounds = 4, batch = rounds * directions;

double time_batch(const Routines& by, const Primitive& p, const std::array<Segment, directions>& s,
                  Colour c) {
  const Clock::time_point start = Clock::now();
  for (int r = 0; r < rounds; ++r)
    for (int k = 0; k < directions; ++k) draw(by, p, s[k], c);
  return seconds_since(start);
}

// Each iteration draws a batch with the kit, then the same batch with the literal
// rendering; the row's time is the kit's, per call.
void run_primitive(benchmark::State& state, const Primitive& p) {
  use_dummy_display();
  open_screen("bench", ScreenText::none);
  const auto s = segments(p.size);
  const double pixels = pixels_per_call(p, s);
  const Colour red = map_colour(255, 0, 0);
  double kit = 0, literal = 0;
  for (auto _ : state) {
    const double kit_batch = time_batch(kit_routines, p, s, red);
    const double literal_batch = time_batch(literal_routines, p, s, red);
    state.SetIterationTime(kit_batch / batch);
    kit += kit_batch, literal += literal_batch;
  }
  close_screen(ScreenText::none);
  const auto calls = static_cast<double>(state.iterations());
  state.counters[counter::pixels] = pixels;
  state.counters[counter::pixel_rate] = benchmark::Counter(pixels * calls, benchmark::Counter::kIsRate);
  state.counters[counter::literal_ns] = literal / batch / calls * 1e9;
  state.counters[counter::speed_up] = literal / kit;
}

}  // namespace

void register_primitive_benchmarks() {
  for (const Primitive& p : primitives()) {
    least_time(benchmark::RegisterBenchmark(("primitive/" + p.label).c_str(),
                                            [p](benchmark::State& state) { run_primitive(state, p); })
                   ->UseManualTime()
                   ->Unit(benchmark::kNanosecond),
               0.002);  // of the kit's calls alone: some 0.1 s of batches
  }
}
