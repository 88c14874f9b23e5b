// End-to-end sessions: a private Xvfb server, the real executables started in it, and a
// user's hands: key presses and mouse input through xdotool, close requests and
// screenshots through Xlib. Every wait for the program is a bounded poll.
#pragma once
#include "tests/e2e/x_window.h"
#include "tests/support/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <vector>

const std::string bin_dir = BIN_DIR;  // the built programs and export-pages
const std::string run_dir = RUN_DIR;  // the run folder, with times.ttf

constexpr double start_bound = 15;     // seconds for a window to appear
constexpr double page_bound = 6;       // seconds for a page to show once it is due
constexpr double exit_bound = 6;       // seconds for a program to end once it may
constexpr double quiet_period = 0.4;   // how long a page must stay to count as held

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag);
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An Xvfb server of the test's own, at 24 bits a pixel, on a display number the server
// picks itself, so that tests can run side by side, with Debian's openbox managing its
// windows as a desktop would: it reparents, decorates, places and focuses them. Both
// are killed and reaped when the object goes, whatever the outcome; and killed by the
// kernel should the test process die.
class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();
  // `authority`, if given, is an Xauthority file that lets the test itself in.
  ::testing::AssertionResult start(const std::vector<std::string>& options = {},
                                   const std::string& authority = "");
  const std::string& name() const { return name_; }  // ":N"
  Display* display() const { return display_; }

 private:
  ::testing::AssertionResult start_window_manager(const std::string& authority);

  pid_t pid_ = -1;
  pid_t window_manager_ = -1;
  std::string name_, log_;
  Display* display_ = nullptr;
  ScratchFolder home_{"openbox"};  // the window manager's HOME, for its cache and log
};

// A process started by a test, its standard output and error going to files. Killed
// and reaped if the test leaves it running.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();
  // `environment` is the whole environment: nothing of the test's own is passed on.
  ::testing::AssertionResult start(const std::vector<std::string>& argv,
                                   const std::string& folder,
                                   const std::vector<std::string>& environment,
                                   const std::string& output_file,
                                   const std::string& error_file);
  pid_t pid() const { return pid_; }
  bool running();  // reaps it when it has ended
  // Waits up to `seconds` for the end; false (and the process killed) if it does not come.
  bool wait_for_end(double seconds);
  int raw_status() const { return status_; }  // as waitpid gives it

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// What a status says, e.g. "exit status 1" or "killed by signal 11 (core dumped)".
std::string describe_status(int raw_status);

// The environment a user's program gets: PATH, HOME, and `extra` ("NAME=value"), which
// may replace either.
std::vector<std::string> user_environment(const std::vector<std::string>& extra = {});

// The pages export-pages writes for a program, one per wait, and its standard output.
struct Exported {
  std::vector<RgbImage> pages;
  std::string output;
};
::testing::AssertionResult export_pages(const std::string& program, Exported& exported);

// One real program in its own window on `server`, driven as a user would.
class Session {
 public:
  Session(XServer& server, std::string program) : server_(server), program_(std::move(program)) {}
  // Starts the executable in `folder` and waits for its window to be mapped.
  ::testing::AssertionResult start(const std::string& folder);
  // Starts `command` instead (one that ends by running the program, like the entry
  // script's run), with `extra` in its environment, and expects the window `scale`
  // times 800 × 600: each scale × scale block of it one colour, standing for one pixel.
  ::testing::AssertionResult start_scaled(const std::vector<std::string>& command,
                                          const std::vector<std::string>& extra,
                                          const std::string& folder, int scale);

  // Bounded polls of the window's pixels: until they equal `page`, or, for
  // `stays_on`, for a quiet period during which they must not change.
  ::testing::AssertionResult shows(const RgbImage& page, int number);
  ::testing::AssertionResult stays_on(const RgbImage& page, int number);

  // xdotool with these arguments against the session's display, e.g. {"key", "space"}.
  ::testing::AssertionResult xdotool(const std::vector<std::string>& arguments);
  ::testing::AssertionResult press(const std::vector<std::string>& keys);  // press and release each
  ::testing::AssertionResult request_close();
  // What a window manager does when the user minimises the window and brings it back:
  // unmapped, mapped again and given the focus; and another window over it, gone again.
  ::testing::AssertionResult hide_and_show();
  void cover_and_uncover();

  // After the last wait: a normal end (status 0), this standard output byte for byte,
  // this standard error (nothing, unless said), and the window gone.
  ::testing::AssertionResult ends_with(const std::string& output, const std::string& error = "");
  // A bounded poll until the program's standard output is `output` (a page shown again
  // looks the same before and after the report that precedes its wait).
  ::testing::AssertionResult has_written(const std::string& output);
  // Sends `signal`; within `seconds` the program must be ended by it and its window
  // gone, with `output` all it wrote to standard output.
  ::testing::AssertionResult ends_by_signal(int signal, double seconds, const std::string& output);

  Child& child() { return child_; }
  Window window() const { return window_; }
  int key_presses() const { return key_presses_; }
  int close_requests() const { return close_requests_; }

 private:
  ::testing::AssertionResult mismatch(const RgbImage& page, int number, const char* what);
  bool read_page();  // the window's pixels into last_, scaled back down to 800 × 600
  ::testing::AssertionResult launch(const std::vector<std::string>& command,
                                    const std::vector<std::string>& extra,
                                    const std::string& folder);

  XServer& server_;
  std::string program_;
  ScratchFolder output_{"session"};
  Child child_;
  Window window_ = 0;
  RgbImage last_;
  int scale_ = 1;
  std::string blocks_;  // where a scale × scale block of the window is not one colour
  int key_presses_ = 0;
  int close_requests_ = 0;
};

// Every page in order, each turned by one key press from `keys` (taken in turn); the
// last page must hold until its key comes.
::testing::AssertionResult run_through(Session& session, const Exported& exported,
                                       const std::vector<std::string>& keys);

// The absolute path of a command found in /usr/bin or /bin.
std::string system_command(const std::string& name);
