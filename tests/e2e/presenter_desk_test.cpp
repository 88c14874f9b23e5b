// The presenter on a desk as a class has it: the keypad's keys with NumLock off and on,
// sent as a keyboard sends them; --page; the window's class against the menu entry's;
// a display it cannot reach; and a --scale the desktop's work area cannot hold.
#include "tests/e2e/desk.h"
#include "tests/e2e/session.h"
#include "tests/support/text.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <utility>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string presenter = bin_dir + "/presenter";
const std::string source_dir = SOURCE_DIR;

std::string census5(int page) { return "census5 — page " + std::to_string(page) + " of 13"; }

// A keypad key by the key code that carries it, with NumLock as given, and where it
// must take the presenter: census5's page, and the title then.
struct KeypadPress {
  bool num_lock;
  const char* key;  // the keysym the key carries without NumLock, which the code is found by
  int page;
  std::string title;
};

TEST(PresenterKeypad, MovesWithNumLockOffAndTypesDigitsWithItOn) {
  Exported exported;
  ASSERT_TRUE(export_pages("census5", exported));
  XServer server;
  ASSERT_TRUE(server.start());
  Display* x = server.display();
  ASSERT_TRUE(set_num_lock(x, false));
  Session session(server, "presenter");
  ASSERT_TRUE(session.start_scaled({presenter, "--page", "5", "census5"}, {}, run_dir, 1));
  ASSERT_TRUE(session.shows(exported.pages[4], 5));
  ASSERT_TRUE(has_title(server, session, census5(5)));
  const KeypadPress presses[] = {
      {false, "KP_Right", 6, census5(6)},   {false, "KP_Left", 5, census5(5)},
      {false, "KP_Down", 6, census5(6)},    {false, "KP_Up", 5, census5(5)},
      {false, "KP_Next", 6, census5(6)},    {false, "KP_Prior", 5, census5(5)},
      {false, "KP_End", 13, census5(13) + " — 728"}, {false, "KP_Home", 1, census5(1)},
      // The same keys with NumLock on: 9 (Page Up's), 8 (Up's), so "go to page 9, 8"
      // stops at two digits, then Enter.
      {true, "KP_Prior", 1, census5(1) + " — go to page 9: Enter"},
      {true, "KP_Home", 1, census5(1) + " — go to page 97: Enter"},
      {true, "KP_Up", 1, census5(1) + " — go to page 97: Enter"},
      {true, "KP_Enter", 1, census5(1) + " — no page 97: census5 has pages 1 to 13"},
      {true, "KP_End", 1, census5(1) + " — go to page 1: Enter"},
      {true, "KP_Right", 1, census5(1) + " — go to page 16: Enter"},
      {true, "Escape", 1, census5(1)},  // the number dropped, the presenter still there
      {true, "KP_Next", 1, census5(1) + " — go to page 3: Enter"},
      {true, "KP_Enter", 3, census5(3)},
      {false, "KP_Right", 4, census5(4)},
  };
  for (const KeypadPress& p : presses) {
    SCOPED_TRACE(std::string(p.key) + (p.num_lock ? " with NumLock" : " without NumLock"));
    ASSERT_TRUE(set_num_lock(x, p.num_lock));
    ASSERT_TRUE(press_key_code(x, p.key));
    ASSERT_TRUE(has_title(server, session, p.title));
    ASSERT_TRUE(session.shows(exported.pages[p.page - 1], p.page));
  }
  ASSERT_TRUE(set_num_lock(x, false));
  ASSERT_TRUE(press_key_code(x, "Escape"));
  EXPECT_TRUE(session.ends_with(""));
}

// The program before `name` in the registry.
const Program& program_before(std::string_view name) {
  const auto programs = all_programs();
  std::size_t i = 1;
  while (i < programs.size() && name != programs[i].name) ++i;
  return programs[i - 1];
}

// --page with all: the named program's page first, and the keys go on from there.
TEST(PresenterPage, AllStartsAtTheNamedProgramsPage) {
  Exported grid;
  ASSERT_TRUE(export_pages("gridroutes", grid));
  XServer server;
  ASSERT_TRUE(server.start());
  Session session(server, "presenter");
  ASSERT_TRUE(session.start_scaled({presenter, "all", "--page", "gridroutes:7"}, {}, run_dir, 1));
  ASSERT_TRUE(session.shows(grid.pages[6], 7));
  ASSERT_TRUE(has_title(server, session, "gridroutes — page 7 of 21"));
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(session.shows(grid.pages[7], 8));
  ASSERT_TRUE(session.press({"shift+Tab"}));
  ASSERT_TRUE(has_title(server, session, title_at(program_before("gridroutes"), 1)));
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

// Started on a last page, a program's report is printed at once, and once: none for a
// program without one (no empty line either), and census5's count not again when its
// last page comes round again.
TEST(PresenterPage, OnALastPageReportsOnceAndOnlyWhatThereIs) {
  const struct {
    std::vector<std::string> arguments;
    std::string program;
    int pages;
    std::string report;
  } cases[] = {
      {{"--report", "--page", "2", "treepath"}, "treepath", 2, ""},
      {{"--report", "--page", "13", "census5"}, "census5", 13, "728 "},
      {{"--report", "all", "--page", "allroutes:1"}, "allroutes", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    XServer server;
    ASSERT_TRUE(server.start());
    Session session(server, "presenter");
    std::vector<std::string> command{presenter};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    ASSERT_TRUE(session.start_scaled(command, {}, run_dir, 1));
    const std::string last = c.program + " — page " + std::to_string(c.pages) + " of " +
                             std::to_string(c.pages);
    ASSERT_TRUE(has_title(server, session, c.report.empty() ? last : last + " — 728"));
    ASSERT_TRUE(session.has_written(c.report));
    ASSERT_TRUE(session.press({"Home", "End"}));
    ASSERT_TRUE(session.press({"q"}));
    EXPECT_TRUE(session.ends_with(c.report));
  }
}

// A dock lists the window under the menu entry whose StartupWMClass is its class, and
// shows it by the menu entry's icon.
TEST(PresenterWindow, ItsClassAndIconAreTheMenuEntrys) {
  const std::string entry = read_file(source_dir + "/packaging/graphsheets.desktop.in");
  const std::string key = "\nStartupWMClass=";
  const std::size_t at = entry.find(key);
  ASSERT_NE(at, std::string::npos) << "the menu entry names no StartupWMClass";
  const std::string wm_class = entry.substr(at + key.size(), entry.find('\n', at + 1) - at - key.size());
  EXPECT_EQ(wm_class, "graphsheets");
  XServer server;
  ASSERT_TRUE(server.start());
  Session session(server, "presenter");
  ASSERT_TRUE(session.start_scaled({presenter, "census3"}, {}, run_dir, 1));
  EXPECT_EQ(x_query(server, {"-id", std::to_string(session.window()), "WM_CLASS"}),
            "WM_CLASS(STRING) = \"" + wm_class + "\", \"" + wm_class + "\"\n");
  RgbImage menu_icon, window_icon;
  std::string error;
  ASSERT_TRUE(read_png(std::string(BUILD_DIR) + "/packaging/icons/48x48/graphsheets.png",
                       menu_icon, error)) << error;
  ASSERT_TRUE(read_window_icon(server.display(), session.window(), window_icon))
      << "the window has no icon";
  EXPECT_EQ(window_icon.width, menu_icon.width);
  EXPECT_EQ(window_icon.height, menu_icon.height);
  EXPECT_TRUE(window_icon.rgb == menu_icon.rgb) << "the window's icon is not the menu's";
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

// A display that turns the presenter (or the view of a search) away is named in its one
// line, with what Xlib said, in the same words as a program's: a server that asks for an authority it lacks, and a
// display number no server has.
TEST(PresenterDisplay, OneItCannotUseIsNamedAsTheProgramsNameIt) {
  const ScratchFolder scratch;
  const std::string authority = scratch.path() + "/authority";
  // One MIT-MAGIC-COOKIE-1 for any display of any host (FamilyWild), in xauth's numeric
  // form: the server's number is its own choice.
  const std::string entry = scratch.path() + "/entry";
  std::ofstream(entry) << "ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 "
                          "30313233343536373839616263646566\n";
  ASSERT_EQ(run_command({system_command("xauth"), "-f", authority, "nmerge", entry}).status, 0);
  XServer guarded;  // lets in only clients that present the cookie, which the test has
  ASSERT_TRUE(guarded.start({"-auth", authority}, authority));
  for (const std::string& display : {guarded.name(), std::string(":9998")}) {
    SCOPED_TRACE(display);
    const CommandOptions on{.folder = run_dir, .empty_environment = true,
                            .set = {"DISPLAY=" + display}};
    const CommandResult shown = run_command({presenter, "census3"}, on);
    const CommandResult watched = run_command({bin_dir + "/watcher", "census3"}, on);
    const CommandResult program = run_command({bin_dir + "/census3"}, on);
    EXPECT_EQ(shown.status, 1);
    EXPECT_EQ(shown.out, "");
    const std::string named = "cannot start the display: cannot connect to the display " + display + " (";
    const std::size_t why = program.err.find(named);
    ASSERT_NE(why, std::string::npos) << program.err;
    const std::string words = program.err.substr(why, program.err.find(");", why) + 1 - why);
    EXPECT_EQ(shown.err, "presenter: " + words +
                             "; check DISPLAY, or export the pages instead: graphsheets export "
                             "PROGRAM|all DIR\n");
    EXPECT_EQ(watched.status, 1);
    EXPECT_EQ(watched.err, "watcher: " + words +
                               "; check DISPLAY, or write chosen steps' frames without one: "
                               "graphsheets frames census3 1-5,last DIR\n");
    if (display == guarded.name()) {
      EXPECT_NE(words.find("Authorization required"), std::string::npos) << words;
    }
  }
}

// The work area's height as the window manager announces it on the root window.
int work_area_height(const XServer& server) {
  const std::string said = x_query(server, {"-root", "_NET_WORKAREA"});
  const std::size_t equals = said.find('=');
  if (equals == std::string::npos) return 0;
  int values[4] = {0, 0, 0, 0};
  std::sscanf(said.c_str() + equals + 1, "%d, %d, %d, %d", &values[0], &values[1], &values[2],
              &values[3]);
  return values[3];
}

// --scale against what the desktop leaves a window: on 1920 × 1300 a 1600 × 1200 window
// and openbox's frame fit, until a 100-row panel takes the bottom of the screen.
TEST(PresenterScale, IsRefusedWhereTheWorkAreaLessTheFrameCannotHoldIt) {
  XServer server;
  ASSERT_TRUE(server.start({"-screen", "0", "1920x1300x24"}));
  const CommandOptions on{.folder = run_dir, .empty_environment = true,
                          .set = {"DISPLAY=" + server.name()}};
  EXPECT_EQ(run_command({bin_dir + "/graphsheets", "--check", "present", "census3", "--scale", "2"},
                        on).status, 0);
  const CommandResult fit =
      run_command({bin_dir + "/graphsheets", "--check", "present", "census3", "--scale", "fit"}, on);
  EXPECT_EQ(fit.status, 0);
  EXPECT_EQ(fit.err, "");
  const Window dock = map_dock_window(server.display(), 100);
  ASSERT_NE(dock, 0u);
  const Clock::time_point start = Clock::now();
  while (work_area_height(server) != 1200) {
    ASSERT_FALSE(passed(start_bound, start)) << "openbox took no room for the panel";
    usleep(10000);
  }
  // The frame's size is openbox's theme's: the words around it are the refusal's.
  const std::string opening = "at --scale 2 the window is 1600x1200, 1";
  const std::string why =
      " with the window manager's frame, larger than the desktop's work area (1920x1200, the "
      "display less its panels); only the unscaled window fits: leave out --scale\n";
  const CommandResult alone = run_command({presenter, "--scale", "2", "census3"}, on);
  const CommandResult front =
      run_command({bin_dir + "/graphsheets", "present", "census3", "--scale", "2"}, on);
  for (const auto& [r, name] : {std::pair{&alone, "presenter: "}, std::pair{&front, "graphsheets: "}}) {
    EXPECT_EQ(r->status, 2);
    EXPECT_EQ(r->err.rfind(name + opening, 0), 0u) << r->err;
    EXPECT_TRUE(r->err.ends_with(why)) << r->err;
    EXPECT_EQ(r->err.find('\n'), r->err.size() - 1) << r->err;
  }
  EXPECT_EQ(alone.err.substr(11), front.err.substr(13));
  destroy_window(server.display(), dock);
}

}  // namespace
