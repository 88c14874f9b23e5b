// The front end's windows, through the root script as a user types it: run --scale N
// and fit (each pixel an N × N block, the pages the exported ones), the tour in the
// registry's order, and the tour ended by Ctrl-C, by kill, and by a program's own death.
#include "tests/e2e/session.h"
#include "programs/registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string script = std::string(SOURCE_DIR) + "/graphsheets";
// The tests' own build, run as it is: the script must not rebuild under them.
const std::string ready_build = "GRAPHSHEETS_BUILD=" + std::string(BUILD_DIR);
// Room for the window manager's frame beside a factor-4 window: one exactly the screen's
// size would lose its bottom rows under the title bar.
const std::vector<std::string> large_screen{"-screen", "0", "3300x2500x24"};

std::vector<std::string> run_scaled(const std::string& program, const std::string& scale) {
  return {script, "run", program, "--scale", scale};
}

struct ScaledCase {
  const char* program;
  int scale;
};

void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.program << " at " << c.scale; }

std::string scaled_name(const ::testing::TestParamInfo<ScaledCase>& info) {
  return std::string(info.param.program) + "_at_" + std::to_string(info.param.scale);
}

class Scaled : public ::testing::TestWithParam<ScaledCase> {};

// The first page is turned by a key, the second by a close request, the rest by keys.
TEST_P(Scaled, ShowsTheExportedPagesEnlarged) {
  const ScaledCase& c = GetParam();
  Exported exported;
  ASSERT_TRUE(export_pages(c.program, exported));
  XServer server;
  ASSERT_TRUE(server.start(large_screen));
  Session session(server, c.program);
  ASSERT_TRUE(session.start_scaled(run_scaled(c.program, std::to_string(c.scale)),
                                   {ready_build}, run_dir, c.scale));
  const int pages = static_cast<int>(exported.pages.size());
  for (int n = 1; n <= pages; ++n) {
    ASSERT_TRUE(session.shows(exported.pages[n - 1], n));
    if (n == pages) {
      ASSERT_TRUE(session.stays_on(exported.pages[n - 1], n));
    }
    ASSERT_TRUE(n == 2 ? session.request_close() : session.press({"space"}));
  }
  EXPECT_TRUE(session.ends_with(exported.output));
}

INSTANTIATE_TEST_SUITE_P(Programs, Scaled,
                         ::testing::Values(ScaledCase{"gridroutes", 2}, ScaledCase{"gridroutes", 3},
                                           ScaledCase{"treepath", 2}, ScaledCase{"treepath", 3}),
                         scaled_name);

// fit: the largest whole factor, up to 4, whose window fits the display, and a word
// when that is no scaling at all.
TEST(ScaleFit, TakesTheLargestFactorThatFits) {
  const struct {
    std::vector<std::string> screen;
    int factor;
    std::string said;
  } cases[] = {
      {large_screen, 4, ""},
      {{"-screen", "0", "2000x1300x24"}, 2, ""},
      {{"-screen", "0", "1024x768x24"}, 1,
       "graphsheets: --scale fit: the display (1024x768) holds no window larger than 800x600, "
       "so the window is not scaled\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    Exported exported;
    ASSERT_TRUE(export_pages("census3", exported));
    XServer server;
    ASSERT_TRUE(server.start(c.screen));
    Session session(server, "census3");
    ASSERT_TRUE(session.start_scaled(run_scaled("census3", "fit"), {ready_build}, run_dir,
                                     c.factor));
    ASSERT_TRUE(run_through(session, exported, {"space"}));
    EXPECT_TRUE(session.ends_with("4 ", c.said));
  }
}

// A factor whose window the display cannot hold: one line naming the one that fits,
// and status 2, before any window opens.
TEST(ScaleRefused, SaysWhichFactorFits) {
  XServer server;
  ASSERT_TRUE(server.start({"-screen", "0", "1700x1300x24"}));
  const auto on = [&](const XServer& x) {
    return CommandOptions{.empty_environment = true,
                          .set = {"PATH=/usr/bin:/bin", ready_build, "DISPLAY=" + x.name()}};
  };
  const struct {
    std::vector<std::string> command;
    std::string message;
  } cases[] = {
      {{"run", "treepath", "--scale", "3"},
       "graphsheets: at --scale 3 the window is 2400x1800, larger than the display (1700x1300); "
       "--scale 2 is the largest that fits\n"},
      {{"tour", "--scale", "4"},
       "graphsheets: at --scale 4 the window is 3200x2400, larger than the display (1700x1300); "
       "--scale 2 is the largest that fits\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{script};
    argv.insert(argv.end(), c.command.begin(), c.command.end());
    const CommandResult r = run_command(argv, on(server));
    SCOPED_TRACE(::testing::PrintToString(c.command));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  XServer small;
  ASSERT_TRUE(small.start({"-screen", "0", "1024x768x24"}));
  const CommandResult r = run_command({script, "run", "treepath", "--scale", "2"}, on(small));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "graphsheets: at --scale 2 the window is 1600x1200, larger than the display "
                   "(1024x768); only the unscaled window fits: leave out --scale\n");
}

// With the classic SDL 1.2 in place of sdl12-compat, as SDL itself reports it (a library
// preloaded here answers SDL_Linked_Version with 1.2.15), the window is not scaled.
TEST(ScaleWithoutSdl12Compat, RunsUnscaledAndSaysWhy) {
  Exported exported;
  ASSERT_TRUE(export_pages("treepath", exported));
  XServer server;
  ASSERT_TRUE(server.start(large_screen));
  // LD_PRELOAD is a list split at spaces and colons, so the library goes in through a
  // link of a plain name, wherever the build is.
  const ScratchFolder scratch;
  const std::string library = scratch.path() + "/libclassic_sdl_version.so";
  std::filesystem::create_symlink(CLASSIC_SDL_VERSION, library);
  Session session(server, "treepath");
  ASSERT_TRUE(session.start_scaled(run_scaled("treepath", "2"),
                                   {ready_build, "LD_PRELOAD=" + library}, run_dir, 1));
  ASSERT_TRUE(run_through(session, exported, {"space"}));
  EXPECT_TRUE(session.ends_with(
      "", "graphsheets: scaling needs sdl12-compat, not the classic SDL 1.2: install Debian's "
          "libsdl1.2-compat-shim, which replaces libsdl1.2debian; running unscaled\n"));
}

// The programs in the tour's order, the registry's.
std::vector<std::string> tour_order() {
  std::vector<std::string> names;
  for (const Program& p : all_programs()) names.push_back(p.name);
  return names;
}

// What the tour prints for its first `n` programs: each report on a line of its own.
std::string reports_up_to(std::size_t n) {
  std::string reports;
  for (const Program& p : all_programs().first(n)) reports += std::string(p.report) + "\n";
  return reports;
}

// --- the tour, driven program by program ---

using Clock = std::chrono::steady_clock;

// The process the tour runs now, or 0 between programs.
pid_t program_of(pid_t tour) {
  std::ifstream children("/proc/" + std::to_string(tour) + "/task/" + std::to_string(tour) +
                         "/children");
  pid_t child = 0;
  children >> child;
  return child;
}

std::string name_of(pid_t pid) {
  std::string name;
  std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
  return name;
}

std::vector<std::string> tour_lines(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = err.find('\n', start)) != std::string::npos; start = end + 1)
    if (err.compare(start, 13, "graphsheets: ") == 0) lines.push_back(err.substr(start, end - start));
  return lines;
}

std::vector<std::string> tour_lines_up_to(std::size_t n) {
  std::vector<std::string> lines;
  const std::vector<std::string> order = tour_order();
  for (std::size_t i = 0; i < n; ++i)
    lines.push_back("graphsheets: tour " + std::to_string(i + 1) + " of " +
                    std::to_string(order.size()) + ": " + order[i]);
  return lines;
}

// The tour in a session and process group of its own (setsid keeps the process), as a
// shell starts a job, on its own X server; the test's keys turn the pages.
class TourRun {
 public:
  explicit TourRun(XServer& server) : server_(server) {}
  ::testing::AssertionResult start() {
    return tour_.start({system_command("setsid"), script, "tour"}, run_dir,
                       user_environment({ready_build, "DISPLAY=" + server_.name()}),
                       files_.path() + "/out", files_.path() + "/err");
  }
  // Waits for the window of the program named and gives it the focus.
  ::testing::AssertionResult shows(const std::string& name, pid_t& program) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(15);
    while (Clock::now() < deadline && tour_.running()) {
      program = program_of(tour_.pid());
      const Window window = program != 0 && name_of(program) == name
                                ? find_window_of(server_.display(), program) : 0;
      if (window != 0) {
        focus_window(server_.display(), window);
        return ::testing::AssertionSuccess();
      }
      usleep(5000);
    }
    return ::testing::AssertionFailure() << "no window of " << name << "; standard error: "
                                         << err();
  }
  // Presses space until the program ends.
  ::testing::AssertionResult turn_every_page_of(const std::string& name) {
    pid_t program = 0;
    if (auto shown = shows(name, program); !shown) return shown;
    for (int presses = 0; presses < 40 && program_of(tour_.pid()) == program; ++presses) {
      Child key;
      if (!key.start({system_command("xdotool"), "key", "space"}, "/",
                     user_environment({"DISPLAY=" + server_.name()}), "/dev/null", "/dev/null") ||
          !key.wait_for_end(exit_bound))
        return ::testing::AssertionFailure() << "xdotool did not press a key";
      usleep(50000);
    }
    return ::testing::AssertionSuccess();
  }
  // The tour's end within `seconds` of now, as waitpid gives it.
  ::testing::AssertionResult ends_within(double seconds, int& status) {
    if (!tour_.wait_for_end(seconds))
      return ::testing::AssertionFailure() << "the tour ran on for " << seconds << " s";
    status = tour_.raw_status();
    return ::testing::AssertionSuccess();
  }
  pid_t pid() const { return tour_.pid(); }
  std::string out() const { return read_file(files_.path() + "/out"); }
  std::string err() const { return read_file(files_.path() + "/err"); }

 private:
  XServer& server_;
  ScratchFolder files_{"tour"};
  Child tour_;
};

::testing::AssertionResult gone(const XServer& server, pid_t program) {
  if (kill(program, 0) == 0 && name_of(program) != "")
    return ::testing::AssertionFailure() << "the program " << program << " outlived the tour";
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(3);
  while (find_window_of(server.display(), program) != 0) {
    if (Clock::now() > deadline) return ::testing::AssertionFailure() << "its window outlived it";
    usleep(5000);
  }
  return ::testing::AssertionSuccess();
}

// Each program opens its window, turns every page and ends, in the registry's order
// (the README's table keeps it); the reports come out on standard output one to a line.
TEST(Tour, RunsEveryProgramInRealWindowsInTheRegistrysOrder) {
  XServer server;
  ASSERT_TRUE(server.start());
  TourRun tour(server);
  ASSERT_TRUE(tour.start());
  const std::vector<std::string> order = tour_order();
  for (const std::string& name : order) ASSERT_TRUE(tour.turn_every_page_of(name));
  int status = 0;
  ASSERT_TRUE(tour.ends_within(exit_bound, status));
  EXPECT_EQ(describe_status(status), "exit status 0") << tour.err();
  EXPECT_EQ(tour.out(), reports_up_to(order.size()));
  EXPECT_EQ(tour_lines(tour.err()), tour_lines_up_to(order.size()));
}

// Ctrl-C is SIGINT to the whole process group, the program on screen and the tour
// alike; `kill PID` reaches the tour alone, which passes it on. With the third program
// on screen, the tour ends by that signal (a shell shows 130, 143, 129) within a second,
// the program and its window gone, and nothing more is started or written.
TEST(TourSignals, EndTheTourAndTheProgramOnScreen) {
  const struct {
    int signal;
    bool to_group;
  } cases[] = {{SIGINT, true}, {SIGTERM, false}, {SIGHUP, true}, {SIGINT, false}};
  const std::vector<std::string> order = tour_order();
  XServer server;  // one tour after another, as in a user's session
  ASSERT_TRUE(server.start());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.to_group ? " to the group" : " to the tour"));
    TourRun tour(server);
    ASSERT_TRUE(tour.start());
    ASSERT_TRUE(tour.turn_every_page_of(order[0]));
    ASSERT_TRUE(tour.turn_every_page_of(order[1]));
    pid_t program = 0;
    ASSERT_TRUE(tour.shows(order[2], program));
    ASSERT_EQ(kill(c.to_group ? -tour.pid() : tour.pid(), c.signal), 0);
    int status = 0;
    ASSERT_TRUE(tour.ends_within(1, status));
    EXPECT_EQ(describe_status(status), "killed by signal " + std::to_string(c.signal))
        << tour.err();
    EXPECT_TRUE(gone(server, program));
    EXPECT_EQ(tour.out(), reports_up_to(2));
    EXPECT_EQ(tour_lines(tour.err()), tour_lines_up_to(3));
  }
}

// A program ended by a signal the tour did not get ends the tour with that signal, and
// a line says so.
TEST(TourSignals, AProgramKilledEndsTheTourWithItsSignal) {
  XServer server;
  ASSERT_TRUE(server.start());
  TourRun tour(server);
  ASSERT_TRUE(tour.start());
  const std::string first = tour_order().front();
  pid_t program = 0;
  ASSERT_TRUE(tour.shows(first, program));
  ASSERT_EQ(kill(program, SIGKILL), 0);
  int status = 0;
  ASSERT_TRUE(tour.ends_within(exit_bound, status));
  EXPECT_EQ(describe_status(status), "killed by signal " + std::to_string(SIGKILL));
  EXPECT_EQ(tour.out(), "");
  std::vector<std::string> lines = tour_lines_up_to(1);
  lines.push_back("graphsheets: tour: " + first +
                  " was ended by signal 9 (Killed); the tour stops");
  EXPECT_EQ(tour_lines(tour.err()), lines);
}

}  // namespace
