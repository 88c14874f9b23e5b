// The real executables in environments that are wrong: no display, a display that
// cannot be reached or refuses them, and label fonts that cannot serve. Each run must
// end by itself with exit status 1, one line on standard error saying what failed and
// what to do, nothing on standard output, and no crash.
#include "programs/registry.h"
#include "tests/e2e/session.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<std::string> programs_with_text() {
  std::vector<std::string> names;
  for (const Program& p : all_programs())
    if (p.text == ScreenText::labels) names.push_back(p.name);
  return names;
}

struct Outcome {
  pid_t pid = -1;
  bool ended = false;
  int status = -1;
  std::string out, err;
};

Outcome run_program_in(const std::vector<std::string>& argv, const std::string& folder,
                       const std::vector<std::string>& environment) {
  ScratchFolder files("outcome");
  Child child;
  Outcome o;
  if (!child.start(argv, folder, environment, files.path() + "/out", files.path() + "/err"))
    return o;
  o.pid = child.pid();
  o.ended = child.wait_for_end(exit_bound);
  o.status = child.raw_status();
  o.out = read_file(files.path() + "/out");
  o.err = read_file(files.path() + "/err");
  return o;
}

std::string regex_quote(const std::string& text) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return std::regex_replace(text, special, R"(\$&)");
}

::testing::AssertionResult fails_in_one_line(const Outcome& o, const std::string& line) {
  if (!o.ended) return ::testing::AssertionFailure() << "hung: killed after " << exit_bound << " s";
  if (!WIFEXITED(o.status) || WEXITSTATUS(o.status) != 1)
    return ::testing::AssertionFailure() << describe_status(o.status) << " instead of exit "
                                         << "status 1; standard error: " << o.err;
  if (!o.out.empty())
    return ::testing::AssertionFailure() << "standard output: " << ::testing::PrintToString(o.out);
  if (!std::regex_match(o.err, std::regex("^" + line + "\n$")))
    return ::testing::AssertionFailure() << "standard error " << ::testing::PrintToString(o.err)
                                         << " is not one line matching " << line;
  return ::testing::AssertionSuccess();
}

// The X server destroys a client's windows once its connection is gone.
::testing::AssertionResult leaves_no_window(const XServer& server, pid_t pid) {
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
  const auto field = [&](const std::string& bytes) {
    entry += static_cast<char>(bytes.size() >> 8);
    entry += static_cast<char>(bytes.size() & 0xff);
    entry += bytes;
  };
  entry += "\xff\xff";  // FamilyWild
  field("");
  field("");
  field("MIT-MAGIC-COOKIE-1");
  field("graphsheets-e2e!");  // 16 bytes
  std::ofstream(path, std::ios::binary) << entry;
}

// What to do instead: the pages are there without a display, as files.
std::string display_remedy(const std::string& program) {
  return "; run it on a desktop, or without one export its pages: graphsheets export " +
         program + " DIR";
}

TEST(BadDisplay, EveryProgramSaysWhatFailedInOneLineAndExits) {
  ScratchFolder scratch("display");
  const std::string cookie = scratch.path() + "/cookie";
  write_authority(cookie);
  XServer locked;  // lets in only clients that present the cookie
  ASSERT_TRUE(locked.start({"-auth", cookie}, cookie));
  const std::string nothing = free_display_number();
  const struct {
    const char* what;
    std::vector<std::string> environment;
    std::string reason;  // a regular expression
  } cases[] = {
      {"no display at all", {}, regex_quote("no display (DISPLAY is not set)")},
      {"an empty DISPLAY", {"DISPLAY="}, regex_quote("no display (DISPLAY is not set)")},
      {"no server at the display number",
       {"DISPLAY=:" + nothing},
       regex_quote("cannot connect to the display :" + nothing + " (") + ".+\\)"},
      {"nothing listening at a network display",
       {"DISPLAY=127.0.0.1:" + nothing},
       regex_quote("cannot connect to the display 127.0.0.1:" + nothing + " (") + ".+\\)"},
      {"a malformed DISPLAY",
       {"DISPLAY=no display here"},
       regex_quote("cannot connect to the display no display here (") + ".+\\)"},
      {"a server that refuses the program (no authorization)",
       {"DISPLAY=" + locked.name(), "XAUTHORITY=" + scratch.path() + "/no-cookie"},
       regex_quote("cannot connect to the display " + locked.name() + " (") +
           ".*Authorization required.*\\)"},
      {"a Wayland display that is not there",
       {"WAYLAND_DISPLAY=graphsheets-absent", "XDG_RUNTIME_DIR=" + scratch.path()},
       regex_quote("no display found, only SDL's invisible one")},
      {"a Wayland display, and no XDG_RUNTIME_DIR",
       {"WAYLAND_DISPLAY=graphsheets-absent"},
       regex_quote("no display found, only SDL's invisible one (") + ".*XDG_RUNTIME_DIR.*\\)"},
  };
  for (const Program& p : all_programs())
    for (const auto& c : cases) {
      const std::string program = p.name;
      const Outcome o = run_program_in({bin_dir + "/" + program}, run_dir,
                                       user_environment(c.environment));
      EXPECT_TRUE(fails_in_one_line(o, regex_quote(program) + ": cannot start the display: " +
                                           c.reason + regex_quote(display_remedy(program))))
          << program << ", " << c.what;
    }
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The same font with every glyph outline overwritten: it opens, but renders nothing.
std::string with_damaged_glyphs(std::string bytes) {
  const auto word = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  for (std::uint32_t t = 0; t < word(4, 2); ++t) {
    const std::size_t entry = 12 + 16 * t;
    if (bytes.compare(entry, 4, "glyf") == 0)
      std::fill_n(bytes.begin() + word(entry + 8, 4), word(entry + 12, 4), '\xff');
  }
  return bytes;
}

std::string random_bytes(std::size_t n) {
  std::minstd_rand generate(20240607);
  std::string bytes(n, '\0');
  for (char& b : bytes) b = static_cast<char>(generate() & 0xff);
  return bytes;
}

// Root reads every file whatever its mode; an unreadable font is then unreadable only
// to an unprivileged user, so root runs the program as nobody.
std::vector<std::string> as_unprivileged_user(const std::vector<std::string>& argv) {
  if (geteuid() != 0) return argv;
  std::vector<std::string> wrapped{system_command("setpriv"), "--reuid=65534", "--regid=65534",
                                   "--clear-groups", "--"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

TEST(BadFont, TextProgramsSayWhatFailedInOneLineAndExit) {
  const std::string good = read_file(run_dir + "/times.ttf");
  ASSERT_GT(good.size(), 100000u) << "the run folder's times.ttf";
  XServer server;
  ASSERT_TRUE(server.start());
  const std::string open_failure = "cannot open the label font";
  const struct {
    const char* what;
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
         chmod(font.c_str(), 0);
       }, open_failure, true},
      {"random bytes as times.ttf", [](const std::string& font, const std::string&) {
         write_file(font, random_bytes(50000));
       }, open_failure, false},
      {"a times.ttf whose glyphs are damaged", [](const std::string& font, const std::string& g) {
         write_file(font, with_damaged_glyphs(g));
       }, "cannot render a label with the font", false},
  };
  for (const std::string& program : programs_with_text())
    for (const auto& c : cases) {
      ScratchFolder folder("font");
      const std::string font = folder.path() + "/times.ttf";
      c.make(font, good);
      std::vector<std::string> argv{bin_dir + "/" + program};
      if (c.unprivileged) {
        argv = as_unprivileged_user(argv);
        const Outcome probe =
            run_program_in(as_unprivileged_user({system_command("test"), "-r", font}), "/",
                           user_environment());
        ASSERT_TRUE(WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 1)
            << "the font is readable to the user the program runs as";
      }
      const Outcome o =
          run_program_in(argv, folder.path(), user_environment({"DISPLAY=" + server.name()}));
      EXPECT_TRUE(fails_in_one_line(
          o, regex_quote(program) + ": " + c.failure + ": " +
                 regex_quote("\"times.ttf\" in " + folder.path() + ": ") + ".+" +
                 regex_quote("; put a TrueType font there as times.ttf (./graphsheets run does)")))
          << program << ", " << c.what;
      EXPECT_TRUE(leaves_no_window(server, o.pid)) << program << ", " << c.what;
    }
}

}  // namespace
