// The benchmark suite: the raster primitives, every program drawn whole, page export,
// windows on a private X server and the entry script. Each row is a Google Benchmark
// whose counters carry its reference, measured in the same iteration loop: the literal
// rendering beside the kit, the GL path beside the software path, the tool alone beside
// the script. bench/targets.h holds the targets the report checks.
#pragma once
#include <chrono>
#include <string>
#include <vector>

// The counters the rows set and the targets read. Times are in the unit their name ends in.
namespace counter {
inline constexpr const char* pixels = "pixels";          // distinct pixels one call sets
inline constexpr const char* pixel_rate = "pixels/s";
inline constexpr const char* literal_ns = "literal_ns";  // the literal rendering, per call
inline constexpr const char* literal_ms = "literal_ms";  // the literal rendering, per run
inline constexpr const char* speed_up = "speed_up";      // its time over the kit's
inline constexpr const char* pages = "pages";
inline constexpr const char* median_page_ms = "median_page_ms";  // a page: wait to wait
inline constexpr const char* largest_page_ms = "largest_page_ms";
inline constexpr const char* others_largest_page_ms = "others_largest_page_ms";  // gridroutes aside
inline constexpr const char* floor_ms = "floor_ms";    // the page's pixels stored once, and its search
inline constexpr const char* replay_ms = "replay_ms";  // clear_screen, then each pixel stored once
inline constexpr const char* search_ms = "search_ms";  // the route search's share of a page
inline constexpr const char* over_floor = "over_floor";
inline constexpr const char* hwm_mb = "hwm_MB";  // VmHWM with the page on the screen
inline constexpr const char* gl_over_sw = "gl_over_sw";  // the GL path's time over the software path's
inline constexpr const char* gl_hwm_over_sw = "gl_hwm_over_sw";
inline constexpr const char* over_tool = "over_tool";  // over the tool alone
inline constexpr const char* over_png = "over_png";  // over the PNG export of the same pages
inline constexpr const char* size_over_png = "size_over_png";  // over the PNG files together
inline constexpr const char* over_window = "over_window";  // over a plain program window's
inline constexpr const char* over_video_mode = "over_video_mode";  // over the dummy video mode's
inline constexpr const char* over_rgb = "over_rgb";  // over the same pages written as RGB PNGs
inline constexpr const char* size_over_rgb = "size_over_rgb";  // the files over the RGB ones
inline constexpr const char* median_frame_ms = "median_frame_ms";  // a watch frame drawn and captured
inline constexpr const char* largest_frame_ms = "largest_frame_ms";
}  // namespace counter

void register_primitive_benchmarks();
void register_program_benchmarks();
void register_floor_benchmark();
void register_command_benchmarks();
void register_window_benchmarks();
void register_presenter_benchmarks();
void register_handout_benchmarks();
void register_headless_benchmarks();
void register_export_benchmarks();
void register_watch_benchmarks();
void register_count_benchmarks();

namespace benchmark::internal {
class Benchmark;
}
// The row's own least time, `seconds`, unless the command line's --benchmark_min_time
// stands for every row (a short run that only shows the table, say).
extern bool min_time_given;
benchmark::internal::Benchmark* least_time(benchmark::internal::Benchmark* row, double seconds);

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start);
double median(std::vector<double> values);
double largest(const std::vector<double>& values);

// Standard output, which carries the table, sent to /dev/null while the object lives:
// the programs write their reports to it.
class QuietStdout {
 public:
  QuietStdout();
  ~QuietStdout();
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  int saved_;
};

// The build's own folders: executables, the run folder with times.ttf, the checkout.
const std::string bin_dir = BIN_DIR;
const std::string run_dir = RUN_DIR;
const std::string source_dir = SOURCE_DIR;
