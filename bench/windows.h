// What the rows with windows share: the bench's own X server, the exported pages to
// look for, the settings of SDL's two presentation paths, and a launch timed to its
// first page. Processes, the server and the window reader are the tests' own
// (tests/support).
#pragma once
#include "bench/bench.h"
#include "tests/support/x_window.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

using PagePixels = std::vector<std::uint32_t>;  // 0xRRGGBB, 800 × 600, row by row

// The bench's Xvfb, 1920 × 1200 at 24 bits (two windows side by side, or a page at
// factor 2 full screen), with GLX and no window manager, started on first use and
// ended with the bench; or the row skipped with a note when it cannot start (Xvfb
// missing, say).
constexpr int bench_screen_width = 1920, bench_screen_height = 1200;
bool have_x_server(benchmark::State& state);

struct Page;
// A page's pixels as a window shows them.
PagePixels page_pixels(const Page& page);
// The program's pages as export-pages writes them, rendered in this process.
std::vector<PagePixels> exported_pages(const char* program);

enum class Presentation { software, gl };
// DISPLAY on the bench's server, the settings that choose the path, and the window's
// place on the screen.
std::vector<std::string> window_environment(Presentation path, int window_x = 0);

struct Shown {
  pid_t pid = -1;
  Window window = 0;
  double seconds = 0;  // from the launch, or the key press, to the page on the screen
};

// Starts the command, in a process group of its own, and waits for its window to show
// `page`; on failure the row is skipped with the reason and the process ended.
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

// A field of /proc/PID/status in MB, such as "VmHWM"; 0 when it cannot be read.
double process_memory_mb(pid_t pid, const char* field);
