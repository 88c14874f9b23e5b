// End-to-end sessions: the real executables started on a private X server, and a
// user's hands: key presses and mouse input through xdotool, close requests and
// screenshots through Xlib. Every wait for the program is a bounded poll.
#pragma once
#include "programs/registry.h"
#include "tests/e2e/x_server.h"
#include "tests/support/pages.h"
#include "tests/support/child.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

const std::string bin_dir = BIN_DIR;  // the built programs and export-pages
const std::string run_dir = RUN_DIR;  // the run folder, with times.ttf

constexpr double page_bound = 6;       // seconds for a page to show once it is due
constexpr double exit_bound = 6;       // seconds for a program to end once it may
constexpr double quiet_period = 0.4;   // how long a page must stay to count as held

// The pages export-pages writes for a program, one per wait, and its standard output,
// from the export of every program that the tests share (tests/support/exports.h).
struct Exported {
  std::vector<RgbImage> pages;
  std::string output;
};
::testing::AssertionResult export_pages(const std::string& program, Exported& exported);
// The same, read once in a test process and kept for its other tests.
const Exported& exported_of(const std::string& program);

// One real program in its own window on `server`, driven as a user would.
class Session {
 public:
  Session(XServer& server, std::string program) : server_(server), program_(std::move(program)) {}
  // Starts the executable in `folder` and waits for its window to be mapped; its
  // standard output is kept, or closed, or the full device, as `output` says.
  ::testing::AssertionResult start(const std::string& folder, Output output = Output::collected);
  // Starts `command` instead (one that ends by running the program, like the entry
  // script's run), with `extra` in its environment, and expects the window `scale`
  // times 800 × 600: each scale × scale block of it one colour, standing for one pixel.
  ::testing::AssertionResult start_scaled(const std::vector<std::string>& command,
                                          const std::vector<std::string>& extra,
                                          const std::string& folder, int scale);
  // Starts `command` as a user runs it, whose window may come up at any size (full
  // screen from the start), and waits for the window as start does.
  ::testing::AssertionResult start_any_size(const std::vector<std::string>& command,
                                            const std::string& folder);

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
  std::string standard_output() const;  // what it has written so far
  std::string standard_error() const;
  Window window() const { return window_; }
  int key_presses() const { return key_presses_; }
  int close_requests() const { return close_requests_; }

 private:
  ::testing::AssertionResult mismatch(const RgbImage& page, int number, const char* what);
  // Reads the window: `same` says whether it shows `page`; where not, and `describe`,
  // last_ holds what it shows, scaled back down to 800 × 600, and blocks_ says where a
  // block is not one colour. False while the window cannot be read.
  bool read_page(const RgbImage& page, bool& same, bool describe);
  ::testing::AssertionResult launch(const std::vector<std::string>& command,
                                    const std::vector<std::string>& extra,
                                    const std::string& folder);

  XServer& server_;
  std::string program_;
  ScratchFolder output_{"session"};
  Child child_;
  Window window_ = 0;
  RgbImage last_;
  const RgbImage* words_of_ = nullptr;     // the page last asked for,
  std::vector<std::uint32_t> page_words_;  // and its pixels as the window's words
  int scale_ = 1;
  bool any_size_ = false;  // the window's first size is not checked
  Output output_mode_ = Output::collected;
  std::string blocks_;  // where a scale × scale block of the window is not one colour
  int key_presses_ = 0;
  int close_requests_ = 0;
};

// Whether more than `seconds` have gone by since `since`: the end of a bounded poll.
bool passed(double seconds, std::chrono::steady_clock::time_point since);
// xprop with these arguments against the server's display, e.g. {"-root",
// "_NET_ACTIVE_WINDOW"}: what it writes.
std::string x_query(const XServer& server, const std::vector<std::string>& arguments);
// "k6paths — page 1 of 1 — 65 65 65.2": the presenter's title at a page of a program;
// on its last page the report follows, each line's words, the lines joined by "; ".
std::string title_at(const Program& program, int page);
// Polls until the session's window is titled `title` (_NET_WM_NAME), for page_bound.
::testing::AssertionResult has_title(const XServer& server, Session& session,
                                     const std::string& title);

// Every page in order, each turned by one key press from `keys` (taken in turn); the
// last page must hold until its key comes.
::testing::AssertionResult run_through(Session& session, const Exported& exported,
                                       const std::vector<std::string>& keys);
