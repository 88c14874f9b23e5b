// What the rows with windows share: the exported pages to look for, the settings of
// SDL's two presentation paths, and a launch timed to its first page.
#pragma once
#include "bench/bench.h"
#include "bench/x_display.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

using PagePixels = std::vector<std::uint32_t>;  // 0xRRGGBB, 800 × 600, row by row

// The program's pages as export-pages writes them, rendered in this process.
std::vector<PagePixels> exported_pages(const char* program);

enum class Presentation { software, gl };
// DISPLAY on the bench's server, the settings that choose the path, and the window's
// place on the screen.
std::vector<std::string> window_environment(Presentation path, int window_x = 0);

struct Shown {
  pid_t pid = -1;
  XWindow window = 0;
  double seconds = 0;  // from the launch, or the key press, to the page on the screen
};

// Polls until a window of `pid` (0: any window) shows `page`: false after `timeout`
// seconds. `shown.seconds` counts from `start`; `before`, if given, is the page on the
// screen until then, and the polls look first at a row where the two differ.
bool wait_for_page(pid_t pid, const PagePixels& page, int scale, Clock::time_point start,
                   double timeout, Shown& shown, const PagePixels* before = nullptr);
// Starts the command and waits for its window to show `page`; on failure the row is
// skipped with the reason and the process ended.
bool launch_to_page(benchmark::State& state, const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment, const PagePixels& page,
                    int scale, bool window_of_child, Shown& shown);
// A program in a window turned a page at a time with one key, from its first page.
struct KeySession {
  std::vector<std::string> argv;
  std::vector<std::string> environment;
  const std::vector<PagePixels>* pages;  // in the order the key shows them
  int scale = 1;
  const char* key = "space";
  Shown shown = {};
  std::size_t page = 0;  // on the screen now, counted from 0
};
// Starts it (again), ending the run before, and waits for the first page.
bool start_session(benchmark::State& state, KeySession& session);
// One key press to the next page, timed; the row skipped with the reason on failure.
bool turn_page(benchmark::State& state, KeySession& session, double& seconds);

// The bench's X server, or the row skipped with a note when there is none.
bool have_x_server(benchmark::State& state);
// One read of the window compared with the page: how finely the polls see.
double poll_seconds(XWindow window, const PagePixels& page, int scale);
