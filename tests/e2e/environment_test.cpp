// The real executables in environments that are wrong: no display, a display that
// cannot be reached or refuses them, and label fonts that cannot serve. Each run must
// end by itself with exit status 1, one line on standard error saying what failed and
// what to do, nothing on standard output, and no crash.
#include "programs/registry.h"
#include "tests/e2e/session.h"
#include "tests/support/fonts.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Programs that draw no labels are left out, since the font cases below expect a failure on the
// label font.
std::vector<std::string> programs_with_text() {
  std::vector<std::string> names;
  for (const Program& p : all_programs())
    if (p.text == ScreenText::labels) names.push_back(p.name);
  return names;
}

// What a run left behind. `status` is the raw wait status, to be taken apart with WIFEXITED and
// WEXITSTATUS, and means something only when `ended` is true.
struct Outcome {
  pid_t pid = -1;
  bool ended = false;
  int status = -1;
  std::string out, err;
};

Outcome run_program_in(const std::vector<std::string>& argv, const std::string& folder,
                       const std::vector<std::string>& environment) {
  // Both outputs go to files apart from the program's own folder and are read after the wait, so a
  // child that writes a lot cannot block on a full pipe.
  ScratchFolder files("outcome");
  Child child;
  Outcome o;
  // A child that did not start leaves the defaults, and `ended` false makes fails_in_one_line
  // fail.
  if (!child.start(argv, folder, environment, files.path() + "/out", files.path() + "/err"))
    return o;
  o.pid = child.pid();
  o.ended = child.wait_for_end(exit_bound);
  o.status = child.raw_status();
  o.out = read_file(files.path() + "/out");
  o.err = read_file(files.path() + "/err");
  return o;
}

// A line as expected: texts as they stand, and between them words of the system's own
// (a reason from Xlib or the C library) on the same line, at least `at_least` of them.
struct Words {
  // Counted in characters, not in whole words: matches() skips at least this many.
  std::size_t at_least;
};
using Piece = std::variant<std::string, Words>;
using Line = std::vector<Piece>;
// `some` wants one character or more; `any` also accepts nothing at all.
const Words some{1}, any{0};

Line operator+(Line a, const Line& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Matches the whole text against the pieces from `piece` on, by recursion with backtracking. For
// "(refused)\n" against "(", some, ")", "\n": after "(" the gap tries 1 character, then 2, and so
// on, until at 7 the rest is ")\n" and the literals fit.
bool matches(std::string_view text, const Line& line, std::size_t piece = 0) {
  // Text left over after the last piece is a mismatch, so extra output at the end is not
  // overlooked.
  if (piece == line.size()) return text.empty();
  if (const auto* literal = std::get_if<std::string>(&line[piece]))
    return text.starts_with(*literal) && matches(text.substr(literal->size()), line, piece + 1);
  // Without a newline find() gives npos, which min() turns into the text's length. A gap may reach
  // up to the newline but not across it.
  const std::size_t words_end = std::min(text.find('\n'), text.size());
  for (std::size_t n = std::get<Words>(line[piece]).at_least; n <= words_end; ++n)
    if (matches(text.substr(n), line, piece + 1)) return true;
  return false;
}

// The expected line for a failure message, with an ellipsis where the system's own words may
// stand.
std::string shown(const Line& line) {
  std::string text;
  for (const Piece& p : line) text += std::holds_alternative<std::string>(p) ? std::get<std::string>(p) : "…";
  return text;
}

::testing::AssertionResult fails_in_one_line(const Outcome& o, const Line& line) {
  // Comes first because the status of a run that did not end by itself says nothing about the
  // program.
  if (!o.ended) return ::testing::AssertionFailure() << "hung: killed after " << exit_bound << " s";
  // A death by signal fails WIFEXITED, so a crash is told apart from an orderly exit with status
  // 1.
  if (!WIFEXITED(o.status) || WEXITSTATUS(o.status) != 1)
    return ::testing::AssertionFailure() << describe_status(o.status) << " instead of exit "
                                         << "status 1; standard error: " << o.err;
  if (!o.out.empty())
    return ::testing::AssertionFailure() << "standard output: " << ::testing::PrintToString(o.out);
  // The newline is added here, so the expected lines are written without it. As gaps stop at a
  // newline, a second line on standard error cannot be absorbed by one.
  if (!matches(o.err, line + Line{"\n"}))
    return ::testing::AssertionFailure() << "standard error " << ::testing::PrintToString(o.err)
                                         << " is not the one line " << shown(line);
  return ::testing::AssertionSuccess();
}

// The X server destroys a client's windows once its connection is gone.
::testing::AssertionResult leaves_no_window(const XServer& server, pid_t pid) {
  // The server notices the closed connection a little after the process is gone, so the window is
  // looked for every 5 ms, for about 3 seconds, before it counts as left behind.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (find_window_of(server.display(), pid) != 0) {
    if (std::chrono::steady_clock::now() > deadline)
      return ::testing::AssertionFailure() << "its window outlived it";
    usleep(5000);
  }
  return ::testing::AssertionSuccess();
}

// A display number with no server on this machine: no socket and no lock file.
std::string free_display_number() {
  // Counts up from 470 and takes the first number with neither trace; a socket or a lock file
  // alone is enough to pass a number over.
  for (int n = 470;; ++n) {
    const std::string number = std::to_string(n);
    if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0 &&
        access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0)
      return number;
  }
}

// An Xauthority file with one MIT-MAGIC-COOKIE-1 for any display of any host.
void write_authority(const std::string& path) {
  std::string entry;
  // Appends one field as the file format has it: a two-byte length, high byte first, then the
  // bytes. "MIT-MAGIC-COOKIE-1" has 18, so it starts with 0x00 0x12.
  const auto field = [&](const std::string& bytes) {
    entry += static_cast<char>(bytes.size() >> 8);
    entry += static_cast<char>(bytes.size() & 0xff);
    entry += bytes;
  };
  entry += "\xff\xff";  // FamilyWild
  // The format fixes the order: host address, display number, method name, cookie. The first two
  // are empty here, each written as a bare length of 0.
  field("");
  field("");
  field("MIT-MAGIC-COOKIE-1");
  field("graphsheets-e2e!");  // 16 bytes
  // The temporary stream closes at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(path, std::ios::binary) << entry;
}

// What to do instead: the pages are there without a display, as files.
std::string display_remedy(const std::string& program) {
  return "; run it on a desktop, or without one export its pages: graphsheets export " +
         program + " DIR";
}

// Runs every program in each wrong environment and compares its whole standard error with one
// line: the program's name, the case's reason, then the remedy.
TEST(BadDisplay, EveryProgramSaysWhatFailedInOneLineAndExits) {
  ScratchFolder scratch("display");
  const std::string cookie = scratch.path() + "/cookie";
  // The cookie must be on disk before the server starts, as the server is given this file to check
  // its clients against.
  write_authority(cookie);
  XServer locked;  // lets in only clients that present the cookie
  ASSERT_TRUE(locked.start({"-auth", cookie}, cookie));
  const std::string nothing = free_display_number();
  // `reason` holds the middle of the line alone. Gaps stand where Xlib or SDL words the message,
  // so the test pins the text around them and not the library's phrasing.
  const struct {
    const char* what;
    std::vector<std::string> environment;
    Line reason;
  } cases[] = {
      {"no display at all", {}, {"no display (DISPLAY is not set)"}},
      {"an empty DISPLAY", {"DISPLAY="}, {"no display (DISPLAY is not set)"}},
      {"no server at the display number",
       {"DISPLAY=:" + nothing},
       {"cannot connect to the display :" + nothing + " (", some, ")"}},
      {"nothing listening at a network display",
       {"DISPLAY=127.0.0.1:" + nothing},
       {"cannot connect to the display 127.0.0.1:" + nothing + " (", some, ")"}},
      {"a malformed DISPLAY",
       {"DISPLAY=no display here"},
       {"cannot connect to the display no display here (", some, ")"}},
      {"a server that refuses the program (no authorization)",
       {"DISPLAY=" + locked.name(), "XAUTHORITY=" + scratch.path() + "/no-cookie"},
       {"cannot connect to the display " + locked.name() + " (", any, "Authorization required",
        any, ")"}},
      {"a Wayland display that is not there",
       {"WAYLAND_DISPLAY=graphsheets-absent", "XDG_RUNTIME_DIR=" + scratch.path()},
       {"no display found, only SDL's invisible one"}},
      {"a Wayland display, and no XDG_RUNTIME_DIR",
       {"WAYLAND_DISPLAY=graphsheets-absent"},
       {"no display found, only SDL's invisible one (", any, "XDG_RUNTIME_DIR", any, ")"}},
  };
  for (const Program& p : all_programs())
    for (const auto& c : cases) {
      const std::string program = p.name;
      // The folder is the ordinary run folder in all cases, so that the environment is what
      // varies.
      const Outcome o = run_program_in({bin_dir + "/" + program}, run_dir,
                                       user_environment(c.environment));
      EXPECT_TRUE(fails_in_one_line(o, Line{program + ": cannot start the display: "} + c.reason +
                                           Line{display_remedy(program)}))
          << program << ", " << c.what;
    }
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string random_bytes(std::size_t n) {
  // A fixed seed and a generator the C++ standard defines exactly give the same bytes on each run,
  // so a failure can be repeated.
  std::minstd_rand generate(20240607);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(generate() & 0xff);
  return bytes;
}

// Root reads every file whatever its mode; an unreadable font is then unreadable only
// to an unprivileged user, so root runs the program as nobody.
std::vector<std::string> as_unprivileged_user(const std::vector<std::string>& argv) {
  if (geteuid() != 0) return argv;
  // setpriv replaces itself with the program, which therefore keeps the child's process id; the
  // window check relies on that id. "--" ends setpriv's own options, and --clear-groups drops the
  // groups inherited from root.
  std::vector<std::string> wrapped{system_command("setpriv"), "--reuid=65534", "--regid=65534",
                                   "--clear-groups", "--"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

// Runs each program with labels on a working server, in a folder whose times.ttf is missing or
// spoilt in one way. Besides the one-line failure it checks that no window of the process remains.
TEST(BadFont, TextProgramsSayWhatFailedInOneLineAndExit) {
  const std::string good = read_file(run_dir + "/times.ttf");
  // The damaged fonts are made from this one; the size check also ensures that cutting it to 4096
  // bytes really shortens it.
  ASSERT_GT(good.size(), 100000u) << "the run folder's times.ttf";
  XServer server;
  ASSERT_TRUE(server.start());
  const std::string open_failure = "cannot open the label font";
  const struct {
    const char* what;
    // Puts the case's times.ttf at the path `font`, given the bytes of the good one; the first
    // case creates nothing. The lambdas capture nothing, so they convert to this plain pointer.
    void (*make)(const std::string& font, const std::string& good);
    std::string failure;
    bool unprivileged;
  } cases[] = {
      {"no times.ttf", [](const std::string&, const std::string&) {}, open_failure, false},
      {"an empty times.ttf", [](const std::string& font, const std::string&) {
         write_file(font, "");
       }, open_failure, false},
      {"a truncated times.ttf", [](const std::string& font, const std::string& g) {
         write_file(font, g.substr(0, 4096));
       }, open_failure, false},
      {"a folder named times.ttf", [](const std::string& font, const std::string&) {
         std::filesystem::create_directory(font);
       }, open_failure, false},
      {"an unreadable times.ttf", [](const std::string& font, const std::string& g) {
         write_file(font, g);
         // The contents are good, so the file's mode is the one thing that can stop the program
         // from opening it.
         chmod(font.c_str(), 0);
       }, open_failure, true},
      {"random bytes as times.ttf", [](const std::string& font, const std::string&) {
         write_file(font, random_bytes(50000));
       }, open_failure, false},
      {"a times.ttf whose glyphs are damaged", [](const std::string& font, const std::string& g) {
         // This failure is expected at a later step than the others: the font opens, and drawing a
         // label with it is what fails.
         write_file(font, with_damaged_glyphs(g));
       }, "cannot render a label with the font", false},
  };
  for (const std::string& program : programs_with_text())
    for (const auto& c : cases) {
      // A new folder for each run keeps one case's file, folder or mode from reaching the next.
      ScratchFolder folder("font");
      const std::string font = folder.path() + "/times.ttf";
      c.make(font, good);
      std::vector<std::string> argv{bin_dir + "/" + program};
      if (c.unprivileged) {
        argv = as_unprivileged_user(argv);
        // Checks the case's premise as the same user the program will have. `test -r` exits with 1
        // for "not readable" and with more than 1 for an error of its own, so exactly 1 is
        // required.
        const Outcome probe =
            run_program_in(as_unprivileged_user({system_command("test"), "-r", font}), "/",
                           user_environment());
        ASSERT_TRUE(WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 1)
            << "the font is readable to the user the program runs as";
      }
      // The program starts in the scratch folder, where it looks for times.ttf, and the expected
      // message names that folder.
      const Outcome o =
          run_program_in(argv, folder.path(), user_environment({"DISPLAY=" + server.name()}));
      EXPECT_TRUE(fails_in_one_line(
          o, {program + ": " + c.failure + ": \"times.ttf\" in " + folder.path() + ": ", some,
              "; put a TrueType font there as times.ttf"}))
          << program << ", " << c.what;
      EXPECT_TRUE(leaves_no_window(server, o.pid)) << program << ", " << c.what;
    }
}

}  // namespace
