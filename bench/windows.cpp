// A program in a real window on the bench's own Xvfb: resident memory and launch to the
// first page on SDL's software path with the GL path beside it, key press to page, and
// the entry script's run against the program alone. A page counts as shown when the
// window's pixels equal the exported page.
#include "bench/windows.h"

#include "bench/commands.h"
#include "bench/targets.h"
#include "pages/pages.h"
#include "tests/support/process.h"
#include "tests/support/xvfb.h"

#include <X11/Xlib.h>

#include <X11/extensions/XTest.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <span>
#include <sstream>

namespace {

constexpr double page_timeout = 10;  // seconds: far beyond any launch, so a failure
constexpr const char* program = "census5";

// Made on first use, after the window reader's own state, so ended before it.
Xvfb& bench_server() {
  static Xvfb server;
  return server;
}

Display* display() { return bench_server().display(); }

void pause_shortly() {
  const timespec half_ms{0, 500'000};
  nanosleep(&half_ms, nullptr);
}

int first_different_row(const PagePixels& a, const PagePixels& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<int>(i / page_width);
  return 0;
}

// A launch that looks for any window must not find the last one, on its way out.
bool wait_for_no_window() {
  const Clock::time_point start = Clock::now();
  while (find_window_of(display(), 0) != 0)
    if (seconds_since(start) > page_timeout) return false;
    else pause_shortly();
  return true;
}

// Rows `first` to `first + rows - 1` of the page, as the window shows them at `scale`,
// centred.
bool window_shows_rows(Window window, const PagePixels& page, int scale, int first, int rows) {
  int width = 0, height = 0;
  window_size(display(), window, width, height);
  WindowPixels pixels;
  return read_window_area(display(), window, (width - page_width * scale) / 2,
                          (height - page_height * scale) / 2 + first * scale, page_width * scale,
                          rows * scale, pixels) &&
         shows_page(pixels, scale,
                    std::span(page).subspan(static_cast<std::size_t>(first) * page_width,
                                            static_cast<std::size_t>(rows) * page_width),
                    page_width, rows);
}

// Polls until a window of `pid` (0: any window) shows `page`: false after `timeout`
// seconds. `shown.seconds` counts from `start`; `before`, if given, is the page on the
// screen until then, and the polls look first at a row where the two differ.
bool wait_for_page(pid_t pid, const PagePixels& page, int scale, Clock::time_point start,
                   double timeout, Shown& shown, const PagePixels* before = nullptr) {
  shown.pid = pid;
  const int probe = before != nullptr ? first_different_row(*before, page) : 0;
  while (seconds_since(start) < timeout) {
    // SDL may replace its first window by another.
    if (shown.window == 0 || !window_viewable(display(), shown.window))
      shown.window = find_window_of(display(), pid);
    // The page counts from the moment one row of it is seen, if the rest is there too:
    // reading the whole window takes milliseconds, at factor 2 several.
    if (shown.window != 0 && window_shows_rows(shown.window, page, scale, probe, 1)) {
      const double seconds = seconds_since(start);
      if (window_shows_rows(shown.window, page, scale, 0, page_height)) {
        shown.seconds = seconds;
        return true;
      }
    }
    pause_shortly();
  }
  return false;
}

// A press and release of the key named by its keysym ("space", "Right"), sent to the
// window with the keyboard focus given to it first. It waits 5 ms first, untimed: SDL's
// X11 back end takes a release followed within 2 ms (server time) by a press of the same
// key for the keyboard's auto-repeat and drops that press, and a key sent the moment a
// page shows can come that close to the last; a hand's never do. Returns the moment the
// key is sent.
Clock::time_point press_key(Window window, const char* key) {
  const timespec apart{0, 5'000'000};
  nanosleep(&apart, nullptr);
  const Clock::time_point sent = Clock::now();
  focus_window(display(), window);
  const KeyCode code = XKeysymToKeycode(display(), XStringToKeysym(key));
  XTestFakeKeyEvent(display(), code, True, CurrentTime);
  XTestFakeKeyEvent(display(), code, False, CurrentTime);
  XFlush(display());
  return sent;
}

// Standard input, output and error on /dev/null.
pid_t start_quietly(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return -1;
  const pid_t pid = start_process(argv, run_dir, environment, {null, null, null}, ProcessGroup::own);
  close(null);
  return pid;
}

// "" once the server takes clients and has XTest, for the keys; else what failed.
std::string start_bench_server() {
  const std::string screen =
      std::to_string(bench_screen_width) + "x" + std::to_string(bench_screen_height) + "x24";
  const std::string failure =
      bench_server().start({"-screen", "0", screen, "+extension", "GLX"}, "", WindowManager::none);
  if (!failure.empty()) return failure;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display(), &event, &error, &major, &minor))
    return "the bench's Xvfb at " + bench_server().name() + " lacks XTest";
  return "";
}

struct PathRun {
  double seconds = 0, hwm_mb = 0;
};

// One launch to the first page, its memory read while the page is on the screen.
bool run_path(benchmark::State& state, Presentation path, const PagePixels& first, PathRun& run) {
  Shown shown;
  if (!launch_to_page(state, {bin_dir + "/" + program}, window_environment(path), first, 1,
                      true, shown))
    return false;
  run.seconds = shown.seconds;
  run.hwm_mb = process_memory_mb(shown.pid, "VmHWM");
  end_process_group(shown.pid);
  return true;
}

// Each iteration launches census5 on the software path, then on the GL path: the time
// is the software path's.
void run_launch(benchmark::State& state) {
  if (!have_x_server(state)) return;
  const PagePixels first = exported_pages(program).front();
  double sw = 0, gl = 0, sw_hwm = 0, gl_hwm = 0;
  PathRun software, opengl;
  for (auto _ : state) {
    if (!run_path(state, Presentation::software, first, software) ||
        !run_path(state, Presentation::gl, first, opengl))
      return;
    state.SetIterationTime(software.seconds);
    sw += software.seconds, gl += opengl.seconds;
    sw_hwm += software.hwm_mb, gl_hwm += opengl.hwm_mb;
  }
  state.counters[counter::hwm_mb] = sw_hwm / static_cast<double>(state.iterations());
  state.counters[counter::gl_over_sw] = gl / sw;
  state.counters[counter::gl_hwm_over_sw] = gl_hwm / sw_hwm;
}

// Both paths' windows side by side; each iteration turns a page in each.
void run_key(benchmark::State& state) {
  if (!have_x_server(state)) return;
  const std::vector<PagePixels> pages = exported_pages(program);
  const std::vector<std::string> argv{bin_dir + "/" + program};
  KeySession software{argv, window_environment(Presentation::software, 0), &pages};
  KeySession opengl{argv, window_environment(Presentation::gl, 960), &pages};
  double sw = 0, gl = 0;
  if (start_session(state, software) && start_session(state, opengl)) {
    for (auto _ : state) {
      double sw_seconds = 0, gl_seconds = 0;
      if (!turn_page(state, software, sw_seconds) || !turn_page(state, opengl, gl_seconds)) break;
      state.SetIterationTime(sw_seconds);
      sw += sw_seconds, gl += gl_seconds;
    }
  }
  end_process_group(software.shown.pid);
  end_process_group(opengl.shown.pid);
  if (!state.error_occurred()) state.counters[counter::gl_over_sw] = gl / sw;
}

// Warm: once first, untimed, so the script's build step finds nothing to do.
void run_script_to_first_page(benchmark::State& state) {
  if (!have_x_server(state) || !script_runs_this_build(state)) return;
  const PagePixels first = exported_pages(program).front();
  const std::vector<std::string> environment = window_environment(Presentation::software);
  const std::vector<std::string> script{source_dir + "/graphsheets", "run", program};
  Shown shown;
  if (!launch_to_page(state, script, environment, first, 1, false, shown)) return;
  end_process_group(shown.pid);
  double script_total = 0, tool_total = 0;
  for (auto _ : state) {
    Shown by_script, alone;
    if (!launch_to_page(state, script, environment, first, 1, false, by_script)) return;
    end_process_group(by_script.pid);
    if (!launch_to_page(state, {bin_dir + "/" + program}, environment, first, 1, true, alone))
      return;
    end_process_group(alone.pid);
    state.SetIterationTime(by_script.seconds);
    script_total += by_script.seconds, tool_total += alone.seconds;
  }
  state.counters[counter::over_tool] = script_total / tool_total;
}

}  // namespace

bool have_x_server(benchmark::State& state) {
  static const std::string failure = start_bench_server();
  if (failure.empty()) return true;
  state.SkipWithError(("no window rows: " + failure).c_str());
  return false;
}

PagePixels page_pixels(const Page& page) {
  PagePixels pixels(page.indices.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = page.palette[page.indices[i]];
  return pixels;
}

std::vector<PagePixels> exported_pages(const char* name) {
  ProgramPages rendered;
  std::string error;
  std::vector<PagePixels> pages;
  if (!render_pages(*find_program(name), rendered, error)) return pages;
  for (const Page& page : rendered.pages) pages.push_back(page_pixels(page));
  return pages;
}

std::vector<std::string> window_environment(Presentation path, int window_x) {
  const bool gl = path == Presentation::gl;
  return user_environment({"DISPLAY=" + bench_server().name(),
                           std::string("SDL_RENDER_DRIVER=") + (gl ? "opengl" : "software"),
                           std::string("SDL12COMPAT_OPENGL_SCALING=") + (gl ? "1" : "0"),
                           std::string("SDL_FRAMEBUFFER_ACCELERATION=") + (gl ? "opengl" : "software"),
                           "SDL_VIDEO_WINDOW_POS=" + std::to_string(window_x) + ",0"});
}

bool launch_to_page(benchmark::State& state, const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment, const PagePixels& page,
                    int scale, bool window_of_child, Shown& shown) {
  shown = {};
  if (!window_of_child && !wait_for_no_window()) {
    state.SkipWithError("a window of the last run stayed on the screen");
    return false;
  }
  const Clock::time_point start = Clock::now();
  const pid_t pid = start_quietly(argv, environment);
  if (pid > 0 && wait_for_page(window_of_child ? pid : 0, page, scale, start, page_timeout, shown)) {
    shown.pid = pid;
    return true;
  }
  end_process_group(pid);
  state.SkipWithError((argv[0] + " did not show its first page within 10 s").c_str());
  return false;
}

bool start_session(benchmark::State& state, KeySession& s) {
  end_process_group(s.shown.pid);
  s.page = 0;
  return launch_to_page(state, s.argv, s.environment, s.pages->front(), s.scale, true, s.shown);
}

// A page that looks like the one before cannot be seen to come: its key is pressed and
// given a moment, untimed. After the last page the program starts again.
bool turn_page(benchmark::State& state, KeySession& s, double& seconds) {
  const std::vector<PagePixels>& pages = *s.pages;
  while (s.page + 1 < pages.size() && pages[s.page + 1] == pages[s.page]) {
    press_key(s.shown.window, s.key);
    const timespec moment{0, 100'000'000};
    nanosleep(&moment, nullptr);
    s.page += 1;
  }
  if (s.page + 1 >= pages.size() && !start_session(state, s)) return false;
  const Clock::time_point start = press_key(s.shown.window, s.key);
  Shown next;
  next.window = s.shown.window;
  if (!wait_for_page(s.shown.pid, pages[s.page + 1], s.scale, start, page_timeout, next,
                     &pages[s.page])) {
    state.SkipWithError((s.argv[0] + " did not show its next page after a key press").c_str());
    return false;
  }
  seconds = next.seconds;
  s.page += 1;
  return true;
}

double process_memory_mb(pid_t pid, const char* field) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  const std::string key = std::string(field) + ":";
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind(key, 0) != 0) continue;
    std::istringstream fields(line.substr(key.size()));
    double kb = 0;
    fields >> kb;
    return kb / 1024;
  }
  return 0;
}

void register_window_benchmarks() {
  benchmark::RegisterBenchmark(row::window_launch, run_launch)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(10);
  benchmark::RegisterBenchmark(row::window_key, run_key)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(24);
  // A launch's time moves by a tenth or more from one to the next on a shared host, and
  // the script's share of it is a few milliseconds: sixteen pairs keep the ratio steady.
  benchmark::RegisterBenchmark(row::script_run, run_script_to_first_page)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(16);
}
