// Every program run whole through the page harness on the dummy driver, drawing only,
// by the kit with the literal rendering beside it (bench-literal, the same runs built
// with kit_literal); and SDL's own share of a run.
#include "bench/bench.h"
#include "bench/targets.h"

#include "bench/timed_run.h"
#include "commands/program_names.h"
#include "kit/harness.h"
#include "kit/kit.h"
#include "programs/registry.h"
#include "tests/support/process.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

namespace {

// The literal runner, bench-literal, over a socket: the same programs, the same harness
// and timing, drawn with the literal rendering, asked for one run at a time.
struct LiteralRunner {
  pid_t pid = -1;
  std::FILE* requests = nullptr;
  std::FILE* replies = nullptr;
};

LiteralRunner start_literal_runner() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return {};
  LiteralRunner runner;
  // Its standard streams on /dev/null, the channel as its descriptor 3.
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  runner.pid = start_process({bin_dir + "/bench-literal"}, run_dir, user_environment(),
                             {null, null, null, ends[1]});
  close(null);
  close(ends[1]);
  runner.requests = fdopen(ends[0], "w");
  runner.replies = fdopen(fcntl(ends[0], F_DUPFD_CLOEXEC, 0), "r");
  return runner;
}

void end_literal_runner(LiteralRunner& runner) {
  if (runner.requests != nullptr) std::fclose(runner.requests);  // its end of input: it ends
  if (runner.replies != nullptr) std::fclose(runner.replies);
  if (runner.pid > 0) waitpid(runner.pid, nullptr, 0);
  runner = {};
}

// The seconds one literal run of `program` took; negative if the runner could not say.
double time_literally(LiteralRunner& runner, const char* program) {
  double seconds = -1;
  if (runner.requests == nullptr || runner.replies == nullptr ||
      std::fprintf(runner.requests, "%s\n", program) < 0 || std::fflush(runner.requests) != 0 ||
      std::fscanf(runner.replies, "%lf", &seconds) != 1)
    return -1;
  return seconds;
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
  LiteralRunner runner = start_literal_runner();
  PageTimes pages;
  double kit = 0, literal = 0;
  for (auto _ : state) {
    const TimedRun by_kit = time_warm_run(program->run);
    const double by_literal = time_literally(runner, program->name);
    if (by_literal < 0) {
      state.SkipWithError("bench-literal gave no time for the literal run");
      break;
    }
    state.SetIterationTime(by_kit.whole);
    pages.add(by_kit);
    kit += by_kit.whole, literal += by_literal;
  }
  end_literal_runner(runner);
  const std::vector<double> typical = pages.typical();
  state.counters[counter::pages] = static_cast<double>(typical.size());
  state.counters[counter::median_page_ms] = median(typical) * 1e3;
  state.counters[counter::largest_page_ms] = largest(typical) * 1e3;
  state.counters[counter::literal_ms] = literal / static_cast<double>(state.iterations()) * 1e3;
  state.counters[counter::speed_up] = literal / kit;
}

// The eight that search, their drawing the figure, not a count: the counts have a row
// of their own.
std::vector<Program> searching_programs() {
  std::vector<Program> programs;
  for (const Program& p : all_programs())
    if (runs_a_search(p.name)) programs.push_back(p);
  return programs;
}

// All eight one after another, each by the kit, then by the literal rendering; and the
// largest page of any program but gridroutes, whose pages have targets of their own.
void run_all_eight(benchmark::State& state) {
  QuietStdout quiet;
  LiteralRunner runner = start_literal_runner();
  const std::vector<Program> programs = searching_programs();
  std::vector<PageTimes> pages(programs.size());
  double kit = 0, literal = 0;
  bool told = true;
  for (auto _ : state) {
    double by_kit = 0, by_literal = 0;
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const TimedRun run = time_warm_run(programs[i].run);
      pages[i].add(run);
      by_kit += run.whole;
      const double literally = time_literally(runner, programs[i].name);
      told = told && literally >= 0;
      by_literal += literally;
    }
    if (!told) {
      state.SkipWithError("bench-literal gave no time for a literal run");
      break;
    }
    state.SetIterationTime(by_kit);
    kit += by_kit, literal += by_literal;
  }
  end_literal_runner(runner);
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
