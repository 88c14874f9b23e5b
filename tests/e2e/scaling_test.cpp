// ./graphsheets run NAME --scale N: the window N times larger, each pixel an N × N
// block of one colour, the pages the exported ones; keys and close requests as ever.
#include "tests/e2e/session.h"

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string script = std::string(SOURCE_DIR) + "/graphsheets";
// The tests' own build, run as it is: the script must not rebuild under them.
const std::string ready_build = "GRAPHSHEETS_BUILD=" + std::string(BUILD_DIR);
const std::vector<std::string> large_screen{"-screen", "0", "3200x2400x24"};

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

// fit: the largest whole factor, up to 4, whose window fits the display. Each screen
// leaves room for the window manager's frame: a window exactly the screen's size would
// lose its bottom rows under the title bar.
TEST(ScaleFit, TakesTheLargestFactorThatFits) {
  const struct {
    std::vector<std::string> screen;
    int factor;
  } cases[] = {{{"-screen", "0", "3300x2500x24"}, 4}, {{"-screen", "0", "2000x1300x24"}, 2}};
  for (const auto& c : cases) {
    Exported exported;
    ASSERT_TRUE(export_pages("census3", exported));
    XServer server;
    ASSERT_TRUE(server.start(c.screen));
    Session session(server, "census3");
    ASSERT_TRUE(session.start_scaled(run_scaled("census3", "fit"), {ready_build}, run_dir,
                                     c.factor));
    ASSERT_TRUE(session.shows(exported.pages[0], 1));
    ASSERT_TRUE(session.press({"space"}));
    ASSERT_TRUE(session.shows(exported.pages[1], 2));
    ASSERT_TRUE(session.press({"space"}));
    EXPECT_TRUE(session.ends_with("4 "));
  }
}

// A factor out of range or not a number, or one whose window the display cannot hold:
// one line and status 2, before any window opens.
TEST(ScaleRefused, SaysWhyInOneLine) {
  XServer server;
  ASSERT_TRUE(server.start());  // 1280 × 1024
  const std::string env = "env -i PATH=/usr/bin:/bin " + ready_build + " DISPLAY=" + server.name();
  const struct {
    std::string scale, message;
  } cases[] = {
      {"5", "graphsheets: --scale takes a whole number from 1 to 4, or fit (not \"5\")\n"},
      {"0", "graphsheets: --scale takes a whole number from 1 to 4, or fit (not \"0\")\n"},
      {"2.5", "graphsheets: --scale takes a whole number from 1 to 4, or fit (not \"2.5\")\n"},
      {"big", "graphsheets: --scale takes a whole number from 1 to 4, or fit (not \"big\")\n"},
      {"2",
       "graphsheets: at --scale 2 the window is 1600x1200, larger than the display "
       "(1280x1024); try --scale fit\n"},
  };
  for (const auto& c : cases) {
    const CommandResult r = run_command(env + " " + script + " run treepath --scale " + c.scale);
    EXPECT_EQ(r.status, 2) << c.scale;
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
  }
  const CommandResult tour = run_command(env + " " + script + " tour --scale 9");
  EXPECT_EQ(tour.status, 2);
  EXPECT_EQ(tour.err, "graphsheets: --scale takes a whole number from 1 to 4, or fit (not \"9\")\n");
}

// With the classic SDL 1.2 in place of sdl12-compat (as dpkg reports it here), the
// program says so and runs unscaled.
TEST(ScaleWithoutSdl12Compat, RunsUnscaledAndSaysWhy) {
  ScratchFolder bin("no-compat");
  const std::string dpkg_query = bin.path() + "/dpkg-query";
  std::ofstream(dpkg_query) << "#!/bin/sh\n"
                               "for name; do :; done\n"
                               "[ \"$name\" = libsdl1.2-compat ] && exit 1\n"
                               "exec /usr/bin/dpkg-query \"$@\"\n";
  chmod(dpkg_query.c_str(), 0755);
  Exported exported;
  ASSERT_TRUE(export_pages("treepath", exported));
  XServer server;
  ASSERT_TRUE(server.start(large_screen));
  Session session(server, "treepath");
  ASSERT_TRUE(session.start_scaled(run_scaled("treepath", "2"),
                                   {ready_build, "PATH=" + bin.path() + ":/usr/bin:/bin"},
                                   run_dir, 1));
  ASSERT_TRUE(run_through(session, exported, {"space"}));
  EXPECT_TRUE(session.ends_with(
      "", "graphsheets: scaling needs sdl12-compat (Debian's libsdl1.2-compat); running "
          "unscaled\n"));
}

}  // namespace
