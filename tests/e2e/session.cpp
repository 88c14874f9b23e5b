// Sessions of the real programs in windows, and the bounded polls that watch them.
#include "tests/e2e/session.h"

#include "tests/support/exports.h"
#include "tests/support/text.h"

#include "kit/kit.h"

#include <algorithm>
#include <map>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The number is padded to two digits, so page 3 of treepath becomes "e2e-treepath-page-03";
// mismatch hands this name to same_pixels with the two images.
std::string format_page(const std::string& program, int number) {
  char name[160];
  std::snprintf(name, sizeof name, "e2e-%s-page-%02d", program.c_str(), number);
  return name;
}

// Between two reads of a window, which cost the server and the test about a
// millisecond of CPU each: a page held is still looked at some 35 times in its quiet
// period.
void pause_between_looks() { usleep(10000); }

}  // namespace

// --- export ---

::testing::AssertionResult export_pages(const std::string& program, Exported& exported) {
  // The folder is the program's own subfolder of the shared export, holding stdout.txt and the
  // numbered pages.
  const std::string folder = shared_export(bin_dir + "/export-pages", "png") + "/" + program;
  exported.output = read_file(folder + "/stdout.txt");
  // Pages count up from 1 and the first missing number ends the list: with page-01.png and
  // page-02.png but no page-03.png, two pages are read. Pages are appended, so the caller passes
  // an Exported that holds none yet.
  for (int page = 1;; ++page) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%02d.png", page);
    if (access((folder + name).c_str(), F_OK) != 0) break;
    RgbImage image;
    std::string error;
    // A page that exists but cannot be decoded is a failure, not the end of the list, so a damaged
    // file cannot pass for a shorter program.
    if (!read_png(folder + name, image, error))
      return ::testing::AssertionFailure() << program << name << ": " << error;
    exported.pages.push_back(std::move(image));
  }
  // Without this check an empty export would let run_through succeed without looking at the window
  // once.
  if (exported.pages.empty())
    return ::testing::AssertionFailure() << "the export of every program wrote no page of "
                                         << program << " in " << folder;
  return ::testing::AssertionSuccess();
}

// Reads a program's export on the first request and keeps it for the life of the process. A map
// does not move its entries, so the returned reference stays good as others are added. A failed
// read is reported on that first call, and what was read until then is what later calls get.
const Exported& exported_of(const std::string& program) {
  static std::map<std::string, Exported> cache;
  auto found = cache.find(program);
  if (found == cache.end()) {
    Exported exported;
    EXPECT_TRUE(export_pages(program, exported));
    found = cache.emplace(program, std::move(exported)).first;
  }
  return found->second;
}

// --- Session ---

::testing::AssertionResult Session::start(const std::string& folder, Output output) {
  // Must be set before launch, which picks the file for standard output from it.
  output_mode_ = output;
  return launch({bin_dir + "/" + program_}, {}, folder);
}

// Reads the file afresh at each call, so while the program runs this is what has reached the file
// so far, not what still sits in the program's buffers.
std::string Session::standard_output() const { return read_file(output_.path() + "/out"); }

// Standard error goes to this file in each output mode, so failure messages can quote it.
std::string Session::standard_error() const { return read_file(output_.path() + "/err"); }

::testing::AssertionResult Session::start_scaled(const std::vector<std::string>& command,
                                                 const std::vector<std::string>& extra,
                                                 const std::string& folder, int scale) {
  // Set before launch, which checks the window's size against it; read_page later compares by the
  // same factor. With an 800x600 screen, scale 2 demands a window of 1600x1200.
  scale_ = scale;
  return launch(command, extra, folder);
}

::testing::AssertionResult Session::start_any_size(const std::vector<std::string>& command,
                                                   const std::string& folder) {
  // Lifts the size check in launch and nothing else; scale_ keeps its value for the page
  // comparisons.
  any_size_ = true;
  return launch(command, {}, folder);
}

::testing::AssertionResult Session::launch(const std::vector<std::string>& command,
                                           const std::vector<std::string>& extra,
                                           const std::string& folder) {
  std::vector<std::string> environment = extra;
  environment.push_back("DISPLAY=" + server_.name());
  // Output::full sends standard output to /dev/full, where writes fail as on a full disk, so a
  // program's handling of that error can be tested.
  const ::testing::AssertionResult started =
      child_.start(command, folder, user_environment(environment),
                   output_mode_ == Output::collected ? output_.path() + "/out"
                   : output_mode_ == Output::full    ? "/dev/full"
                                                     : "",
                   output_.path() + "/err");
  if (!started) return started;
  // One deadline covers both the window's appearance and its getting a size.
  const Clock::time_point deadline = after(start_bound);
  int width = 0, height = 0;
  // The comma expression refreshes width and height and then tests the width, so a window that is
  // found but still has width 0 counts as not ready. The search is repeated each round, as the
  // window may change meanwhile.
  while ((window_ = find_window_of(server_.display(), child_.pid())) == 0 ||
         (window_size(server_.display(), window_, width, height), width == 0)) {
    // A program that has already ended will show no window, so this fails at once with its
    // standard error instead of waiting out the deadline.
    if (!child_.running())
      return ::testing::AssertionFailure()
             << program_ << " ended (" << describe_status(child_.raw_status())
             << ") before its window appeared; standard error: "
             << read_file(output_.path() + "/err");
    if (Clock::now() > deadline)
      return ::testing::AssertionFailure()
             << program_ << " showed no window within " << start_bound << " s";
    pause_briefly();
  }
  if (!any_size_ && (width != screen_width * scale_ || height != screen_height * scale_))
    return ::testing::AssertionFailure() << program_ << "'s window is " << width << "x"
                                         << height << ", not " << screen_width * scale_
                                         << "x" << screen_height * scale_;
  // press names no window to xdotool, so its keys go to whichever window has the focus; this one
  // must have it before the first key.
  focus_window(server_.display(), window_);
  return ::testing::AssertionSuccess();
}


// SDL may replace the window while it sets the video mode (a renderer that falls back
// destroys and remakes it); the program's window is then the new one, given the focus
// as a window manager would.
bool Session::read_page(const RgbImage& page, bool& same, bool describe) {
  // The return value says whether the window could be read; same is set only then. Callers must
  // therefore not take false for a wrong page.
  WindowPixels window;
  bool read = read_window_pixels(server_.display(), window_, window);
  if (!read) {
    // The search runs only after a failed read. No window, or still the same one, leaves nothing
    // new to try, and the caller may look again later.
    const Window now = find_window_of(server_.display(), child_.pid());
    if (now == 0 || now == window_) return false;
    window_ = now;
    focus_window(server_.display(), window_);
    read = read_window_pixels(server_.display(), window_, window);
  }
  if (!read) return false;
  // The page is converted once and recognised by its address on later looks, so the polls stay
  // cheap. A page must therefore stay in place and unchanged while the session compares against
  // it. One word stands for three bytes: 480000 words for the 1440000 bytes of an 800x600 page.
  if (words_of_ != &page || page_words_.size() * 3 != page.rgb.size()) {
    page_words(page, page_words_);
    words_of_ = &page;
  }
  same = shows_page(window, scale_, page_words_, page.width, page.height);
  // A miss is scaled down into last_ for the message only when asked for, since most misses are
  // just a page still to come. A match drops any block description left from an earlier miss.
  if (same) blocks_.clear();
  else if (describe) blocks_ = scale_down(window, scale_, last_);
  return true;
}

::testing::AssertionResult Session::mismatch(const RgbImage& page, int number, const char* what) {
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  // Builds the message from what the last described look left in last_ and blocks_, so it must
  // follow a read_page call with describe set.
  result << program_ << " " << what << " page " << number << ": ";
  if (last_.rgb.empty()) return result << "its window could not be read";
  if (!blocks_.empty()) result << "at scale " << scale_ << " " << blocks_ << "; ";
  return result << same_pixels(last_, page, format_page(program_, number)).message();
}

::testing::AssertionResult Session::shows(const RgbImage& page, int number) {
  const Clock::time_point deadline = after(page_bound);
  last_.rgb.clear();  // what the window showed before this wait says nothing of it
  for (;;) {
    // While the page is still to come, a look that misses it needs no description.
    const bool last_look = Clock::now() > deadline;
    // The deadline is tested before the look, so a last look always follows it, and that look is
    // the one described if it fails. An unreadable window counts as a miss here.
    if (bool same = false; read_page(page, same, last_look) && same)
      return ::testing::AssertionSuccess();
    // Checked after the look and in each round, so a crash is reported as such and not as a slow
    // page.
    if (!child_.running())
      return ::testing::AssertionFailure()
             << program_ << " ended (" << describe_status(child_.raw_status())
             << ") while page " << number << " was due; standard error: "
             << read_file(output_.path() + "/err");
    if (last_look) {
      char what[120];
      std::snprintf(what, sizeof what,
                    "runs on but stopped answering: within %g s its window did not show",
                    page_bound);
      return mismatch(page, number, what);
    }
    pause_between_looks();
  }
}

::testing::AssertionResult Session::stays_on(const RgbImage& page, int number) {
  // Meant for a page that shows has already found: the first look that reads something else fails,
  // with no time allowed for drawing.
  const Clock::time_point deadline = after(quiet_period);
  // Unreadable looks are passed over, but at least one must succeed, or the hold was never
  // observed.
  bool seen = false;
  do {
    if (!child_.running())
      return ::testing::AssertionFailure()
             << program_ << " ended (" << describe_status(child_.raw_status())
             << ") instead of holding page " << number;
    if (bool same = false; read_page(page, same, true)) {
      if (!same) return mismatch(page, number, "did not hold");
      seen = true;
    }
    pause_between_looks();
  } while (Clock::now() < deadline);
  if (!seen) return mismatch(page, number, "could not be watched holding");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{system_command("xdotool")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Child tool;
  const std::string err = output_.path() + "/xdotool-err";
  const ::testing::AssertionResult started =
      tool.start(argv, "/", user_environment({"DISPLAY=" + server_.name()}), "/dev/null", err);
  if (!started) return started;
  // The status is read only once the tool has ended; a timeout and a non-zero exit fail alike,
  // with the tool's own error text.
  if (!tool.wait_for_end(exit_bound) || tool.raw_status() != 0)
    return ::testing::AssertionFailure() << "xdotool " << ::testing::PrintToString(arguments)
                                         << " failed: " << read_file(err);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::press(const std::vector<std::string>& keys) {
  // All keys go in one xdotool run, in order and without a pause between them. The count rises
  // before the run, so it includes keys of a run that fails.
  std::vector<std::string> arguments{"key", "--delay", "0"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  key_presses_ += static_cast<int>(keys.size());
  return xdotool(arguments);
}

::testing::AssertionResult Session::request_close() {
  // A close request is a message that a client must have declared it understands; without this
  // check, a missing declaration would look like a program ignoring the request.
  if (!accepts_close_requests(server_.display(), window_))
    return ::testing::AssertionFailure()
           << program_ << "'s window does not list WM_DELETE_WINDOW in WM_PROTOCOLS";
  ::request_close(server_.display(), window_);
  // Counted apart from key presses, and only once the request has been sent.
  ++close_requests_;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::hide_and_show() {
  // With --sync each step waits until it has taken effect, so the window is really gone before it
  // is mapped again.
  const std::string id = std::to_string(window_);
  if (auto hidden = xdotool({"windowunmap", "--sync", id}); !hidden) return hidden;
  if (auto shown = xdotool({"windowmap", "--sync", id}); !shown) return shown;
  // An unmapped window loses the focus, and later key presses would miss it.
  focus_window(server_.display(), window_);
  return ::testing::AssertionSuccess();
}

void Session::cover_and_uncover() { ::cover_and_uncover(server_.display(), window_); }

::testing::AssertionResult Session::ends_with(const std::string& output,
                                             const std::string& error) {
  // The end comes first: after it the output files are complete and the status is final. Call this
  // once the last page has been turned.
  if (!child_.wait_for_end(exit_bound))
    return ::testing::AssertionFailure()
           << program_ << " did not end within " << exit_bound << " s of its last wait";
  const int status = child_.raw_status();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << program_ << " ended with " << describe_status(status)
                                         << "; standard error: "
                                         << read_file(output_.path() + "/err");
  // The comparison is exact, trailing blanks included: census3 must write "4 ", not "4".
  const std::string out = read_file(output_.path() + "/out");
  if (out != output)
    return ::testing::AssertionFailure() << program_ << " wrote " << ::testing::PrintToString(out)
                                         << " to standard output instead of "
                                         << ::testing::PrintToString(output);
  const std::string err = read_file(output_.path() + "/err");
  if (err != error)
    return ::testing::AssertionFailure() << program_ << " wrote to standard error "
                                         << ::testing::PrintToString(err) << " instead of "
                                         << ::testing::PrintToString(error);
  // The server may notice the closed connection a little after the process ends, so the window
  // gets its own time to vanish.
  const Clock::time_point deadline = after(exit_bound);
  while (window_exists(server_.display(), window_)) {
    if (Clock::now() > deadline)
      return ::testing::AssertionFailure() << program_ << "'s window outlived it";
    pause_briefly();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::has_written(const std::string& output) {
  // Waits for the whole output to equal the text, not merely to begin with it, while the program
  // is still running. The file is read before the deadline and the child are checked, so text
  // already there succeeds at once.
  const Clock::time_point deadline = after(page_bound);
  std::string out;
  while ((out = read_file(output_.path() + "/out")) != output) {
    if (Clock::now() > deadline || !child_.running())
      return ::testing::AssertionFailure() << program_ << " wrote " << ::testing::PrintToString(out)
                                           << " to standard output, not "
                                           << ::testing::PrintToString(output);
    pause_briefly();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Session::ends_by_signal(int signal, double seconds,
                                                  const std::string& output) {
  // Taken before the signal is sent and used again for the window: if the program takes 1.5 s of 2
  // s to end, its window has 0.5 s left to go.
  const Clock::time_point deadline = after(seconds);
  if (kill(child_.pid(), signal) != 0)
    return ::testing::AssertionFailure() << "cannot send signal " << signal << " to " << program_;
  if (!child_.wait_for_end(seconds))
    return ::testing::AssertionFailure() << program_ << " still ran " << seconds
                                         << " s after signal " << signal << " (then killed)";
  const int status = child_.raw_status();
  // The program must die of the signal itself. One that catches SIGTERM (15) and exits with 0, or
  // with 143, fails here.
  if (!WIFSIGNALED(status) || WTERMSIG(status) != signal)
    return ::testing::AssertionFailure() << program_ << " ended with " << describe_status(status)
                                         << " after signal " << signal << "; standard error: "
                                         << read_file(output_.path() + "/err");
  while (window_exists(server_.display(), window_)) {
    if (Clock::now() > deadline)
      return ::testing::AssertionFailure()
             << program_ << "'s window was still there " << seconds << " s after the signal";
    pause_briefly();
  }
  // A process killed by a signal does not flush its stdio buffers, so this is the text that had
  // reached the file by then.
  const std::string out = read_file(output_.path() + "/out");
  if (out != output)
    return ::testing::AssertionFailure() << program_ << " wrote " << ::testing::PrintToString(out)
                                         << " to standard output instead of "
                                         << ::testing::PrintToString(output);
  return ::testing::AssertionSuccess();
}

// Takes fractions of a second and is strict: exactly the given time does not yet count as passed.
bool passed(double seconds, Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count() > seconds;
}

// The environment is empty but for the locale, so the display has to be an argument. The UTF-8
// locale lets xprop print characters such as the dash in title_at. Only standard output is
// returned; a failed query shows as missing text.
std::string x_query(const XServer& server, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{system_command("xprop"), "-display", server.name()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_command(argv, {.empty_environment = true, .set = {"LC_ALL=C.UTF-8"}}).out;
}

// Builds the title expected at a page. The report's non-empty lines are joined with "; " and added
// on the last page alone: lines A and B of a program with 3 waits give "NAME — page 3 of 3 — A;
// B", while page 2 ends at "of 3".
std::string title_at(const Program& program, int page) {
  std::string report;
  for (const std::string& words : lines_of(std::string(program.report)))
    if (const std::string w = collapse_spaces(words); !w.empty())
      report += (report.empty() ? "" : "; ") + w;
  const bool reports = page == program.waits && !report.empty();
  return std::string(program.name) + " — page " + std::to_string(page) + " of " +
         std::to_string(program.waits) + (reports ? " — " + report : "");
}

::testing::AssertionResult has_title(const XServer& server, Session& session,
                                     const std::string& title) {
  // The title is polled because it may change a moment after the page does; the failure quotes the
  // last one seen.
  const Clock::time_point start = Clock::now();
  std::string seen;
  while ((seen = window_title(server.display(), session.window()).net_name) != title) {
    if (passed(page_bound, start))
      return ::testing::AssertionFailure() << "the title is \"" << seen << "\", not \"" << title << "\"";
    usleep(10000);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult run_through(Session& session, const Exported& exported,
                                       const std::vector<std::string>& keys) {
  // Turns each page with one key, the last included, so the program should be ending on return and
  // ends_with can follow. A failure stops the run at that page.
  const int pages = static_cast<int>(exported.pages.size());
  for (int n = 1; n <= pages; ++n) {
    const RgbImage& page = exported.pages[n - 1];
    if (auto shown = session.shows(page, n); !shown) return shown;
    if (n == pages)
      if (auto held = session.stays_on(page, n); !held) return held;
    // The keys are used in rotation: with ten of them, page 10 gets the tenth and page 11 the
    // first again. The list must not be empty, as its size is the divisor.
    if (auto pressed = session.press({keys[(n - 1) % keys.size()]}); !pressed) return pressed;
  }
  return ::testing::AssertionSuccess();
}
