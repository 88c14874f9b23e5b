// The presenter as a teacher meets it: a real window under a real window manager
// (openbox) on a private Xvfb, driven with keys and the mouse; after every input the
// window must show the exported page and its title say where it is.
#include "tests/e2e/session.h"
#include "programs/registry.h"
#include "tests/support/text.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string presenter = bin_dir + "/presenter";

// A private X server of the given size; XServer runs openbox on it.
struct Desk {
  XServer server;
  ::testing::AssertionResult start(const std::string& size = "1280x1024") {
    return server.start({"-screen", "0", size + "x24"});
  }
};

// The window shows page `page` of `program` (counted from 1), with this title; held
// for a quiet period when `held`, for the inputs that must change nothing.
::testing::AssertionResult is_at(const XServer& server, Session& session, const std::string& program,
                                 int page, const std::string& title, bool held = false) {
  const Exported& exported = exported_of(program);
  if (page < 1 || page > static_cast<int>(exported.pages.size()))
    return ::testing::AssertionFailure() << program << " has no page " << page;
  const RgbImage& image = exported.pages[page - 1];
  if (auto shown = session.shows(image, page); !shown) return shown << " (" << title << ")";
  if (held)
    if (auto stayed = session.stays_on(image, page); !stayed) return stayed << " (" << title << ")";
  return has_title(server, session, title);
}

::testing::AssertionResult start_presenter(Session& session, const std::vector<std::string>& arguments,
                                           int scale = 1) {
  std::vector<std::string> command{presenter};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return session.start_scaled(command, {}, run_dir, scale);
}

// Started with its standard output into `out` ("" leaves it closed) and its standard
// error into `err`, which the test reads; the window waited for and given the focus.
::testing::AssertionResult launch_presenter(const XServer& server, Session& session,
                                            const std::vector<std::string>& arguments,
                                            const std::string& out, const std::string& err) {
  std::vector<std::string> command{presenter};
  command.insert(command.end(), arguments.begin(), arguments.end());
  if (auto started = session.child().start(command, run_dir,
                                           user_environment({"DISPLAY=" + server.name()}), out, err);
      !started)
    return started;
  const Clock::time_point start = Clock::now();
  Window w = 0;
  while ((w = find_window_of(server.display(), session.child().pid())) == 0) {
    if (!session.child().running() || passed(start_bound, start))
      return ::testing::AssertionFailure() << "no presenter window; " << read_file(err);
    usleep(5000);
  }
  focus_window(server.display(), w);
  return ::testing::AssertionSuccess();
}

// One input: xdotool arguments (a mouse input moves the pointer over the window first).
::testing::AssertionResult give(Session& session, const std::vector<std::string>& input) {
  if (input[0] == "click")
    if (auto moved = session.xdotool({"mousemove", "--window", std::to_string(session.window()),
                                      "400", "300"});
        !moved)
      return moved;
  return session.xdotool(input);
}

struct Step {
  std::vector<std::string> input;  // xdotool arguments
  std::string program;
  int page;
  std::string title;
  bool held = false;  // the input must change nothing
};

::testing::AssertionResult take_steps(const XServer& server, Session& session,
                                      const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (auto given = give(session, s.input); !given) return given;
    if (auto at = is_at(server, session, s.program, s.page, s.title, s.held); !at)
      return at << " after " << ::testing::PrintToString(s.input);
  }
  return ::testing::AssertionSuccess();
}

std::vector<std::string> key(const std::string& name) { return {"key", "--delay", "0", name}; }
// Several keys in a row. A release and the next press at the same moment are taken by
// SDL as the key repeating itself, which it drops; no hand is that quick.
std::vector<std::string> keys(const std::vector<std::string>& names) {
  std::vector<std::string> arguments{"key", "--delay", "40"};
  arguments.insert(arguments.end(), names.begin(), names.end());
  return arguments;
}

std::vector<std::string> click(const std::string& button) { return {"click", button}; }

// From the first page of all, Tab once for each program before `program` in the
// registry, then `then`: the program reached by its name, wherever its line stands.
std::vector<std::string> tabs_to(std::string_view program, const std::vector<std::string>& then) {
  std::vector<std::string> names;
  for (const Program& p : all_programs()) {
    if (program == p.name) break;
    names.push_back("Tab");
  }
  names.insert(names.end(), then.begin(), then.end());
  return keys(names);
}

std::string census5(int page) {
  return "census5 — page " + std::to_string(page) + " of 13" + (page == 13 ? " — 728" : "");
}

Step on5(std::vector<std::string> input, int page, bool held = false) {
  return {std::move(input), "census5", page, census5(page), held};
}

TEST(PresenterKeys, EachKeyAndButtonMovesAsASlideViewerDoes) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  Session session(desk.server, "presenter");
  ASSERT_TRUE(start_presenter(session, {"census5"}));
  ASSERT_TRUE(is_at(desk.server, session, "census5", 1, census5(1)));
  const std::vector<Step> steps = {
      on5(key("Right"), 2), on5(key("Down"), 3), on5(key("space"), 4), on5(key("Return"), 5),
      on5(key("Next"), 6), on5(key("n"), 7), on5(key("N"), 8), on5(click("1"), 9),
      on5(click("5"), 10),
      on5(key("Left"), 9), on5(key("Up"), 8), on5(key("BackSpace"), 7), on5(key("Prior"), 6),
      on5(key("p"), 5), on5(click("3"), 4), on5(click("4"), 3),
      on5(key("End"), 13), on5(key("Right"), 13, true), on5(click("1"), 13, true),
      on5(key("Home"), 1), on5(key("Left"), 1, true),
      on5(keys({"1", "2", "Return"}), 12),
      {keys({"2", "0"}), "census5", 12, census5(12) + " — go to page 20: Enter"},
      {key("Return"), "census5", 12, census5(12) + " — no page 20: census5 has pages 1 to 13", true},
      {keys({"0", "Return"}), "census5", 12,
       census5(12) + " — no page 0: census5 has pages 1 to 13"},
      on5(key("KP_Add"), 12, true),  // a key of no use clears the notice only
      {key("KP_3"), "census5", 12, census5(12) + " — go to page 3: Enter"},  // the keypad's digits
      on5(key("KP_Enter"), 3),
      // Modifiers alone, and shortcuts, never turn a page.
      on5(key("Shift_L"), 3, true), on5(key("Control_L"), 3, true), on5(key("Alt_L"), 3, true),
      on5(key("Super_L"), 3, true), on5(key("ctrl+Right"), 3, true), on5(key("alt+n"), 3, true),
  };
  ASSERT_TRUE(take_steps(desk.server, session, steps));
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

// Where the window differs from `page`: a box, or nothing.
struct Difference {
  int count = 0, left = 800, top = 600, right = -1, bottom = -1;
};

Difference differences(const RgbImage& window, const RgbImage& page) {
  Difference d;
  for (int y = 0; y < page.height && window.width == page.width; ++y)
    for (int x = 0; x < page.width; ++x)
      if (pixel_at(window, x, y) != pixel_at(page, x, y))
        ++d.count, d.left = std::min(d.left, x), d.right = std::max(d.right, x),
                   d.top = std::min(d.top, y), d.bottom = std::max(d.bottom, y);
  return d;
}

// The card: over the middle of the page, which shows round it unchanged; the next key
// takes it away (and does nothing else), the one after acts again.
TEST(PresenterKeys, HAndQuestionMarkShowTheKeyCardUntilTheNextKey) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  Session session(desk.server, "presenter");
  ASSERT_TRUE(start_presenter(session, {"treepath"}));
  const Exported& tree = exported_of("treepath");
  ASSERT_TRUE(is_at(desk.server, session, "treepath", 1, "treepath — page 1 of 2"));
  for (const char* shows : {"h", "question"}) {
    ASSERT_TRUE(session.press({shows}));
    Difference d;
    const Clock::time_point start = Clock::now();
    RgbImage window;
    while ((read_window(desk.server.display(), session.window(), window),
            d = differences(window, tree.pages[0]), d.count < 2000)) {
      ASSERT_FALSE(passed(page_bound, start)) << "no key card after " << shows;
      usleep(10000);
    }
    EXPECT_GT(d.left, 20);
    EXPECT_LT(d.right, 780);
    EXPECT_NEAR(d.left + d.right, 799, 2) << "the card is not centred";
    EXPECT_NEAR(d.top + d.bottom, 599, 2) << "the card is not centred";
    ASSERT_TRUE(session.press({"Right"}));
    ASSERT_TRUE(is_at(desk.server, session, "treepath", 1, "treepath — page 1 of 2", true));
  }
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(is_at(desk.server, session, "treepath", 2, "treepath — page 2 of 2"));
  ASSERT_TRUE(session.press({"h"}));
  ASSERT_TRUE(session.press({"Escape"}));  // takes the card away; does not quit
  ASSERT_TRUE(is_at(desk.server, session, "treepath", 2, "treepath — page 2 of 2", true));
  ASSERT_TRUE(session.press({"Escape"}));
  EXPECT_TRUE(session.ends_with(""));
}

// The steps through `all` and what they must print: each report once, on a line of its
// own, when its program's last page is first shown; an empty one prints nothing.
struct Walk {
  std::vector<Step> steps;
  std::string output;
  std::vector<bool> reported = std::vector<bool>(all_programs().size());
  int program = 0, page = 1;  // where the window is, the program by its place in the registry
};

void land(Walk& walk, int program, int page) {
  const Program& p = all_programs()[program];
  walk.program = program, walk.page = page;
  if (page == p.waits && !walk.reported[program]) {
    walk.reported[program] = true;
    if (!std::string_view(p.report).empty()) walk.output += std::string(p.report) + "\n";
  }
}

void go(Walk& walk, std::vector<std::string> input, int program, int page,
        const std::string& notice = "") {
  const Program& p = all_programs()[program];
  walk.steps.push_back({std::move(input), p.name, page, title_at(p, page) + notice});
  land(walk, program, page);
}

void stay(Walk& walk, std::vector<std::string> input) {
  go(walk, std::move(input), walk.program, walk.page);
  walk.steps.back().held = true;
}

std::vector<std::string> typed(int number) {
  std::vector<std::string> digits;
  for (char d : std::to_string(number)) digits.emplace_back(1, d);
  digits.push_back("Return");
  return keys(digits);
}

// Forward through every program, leaving each its own way: by a typed page number (and
// one it lacks) then Right; by Tab before its last page, whose report must wait; by End
// then space. Then nothing goes past the last page.
void walk_forward(Walk& walk) {
  const int last = static_cast<int>(all_programs().size()) - 1;
  for (int i = 0; i < last; ++i) {
    const Program& p = all_programs()[i];
    if (i % 3 == 0 && p.waits > 1) {
      go(walk, typed(p.waits), i, p.waits);
      // Past the last page, in no more digits than the count has: the longest it types.
      int beyond = 9;
      while (beyond < p.waits) beyond = beyond * 10 + 9;
      go(walk, typed(beyond), i, p.waits,
         " — no page " + std::to_string(beyond) + ": " + p.name + " has pages 1 to " +
             std::to_string(p.waits));
    }
    if (i % 3 == 2 && p.waits > 1) go(walk, key("End"), i, p.waits);
    go(walk, key(i % 3 == 0 ? "Right" : i % 3 == 1 ? "Tab" : "space"), i + 1, 1);
  }
  if (all_programs()[last].waits > 1) go(walk, key("End"), last, all_programs()[last].waits);
  stay(walk, key("Right"));
  stay(walk, key("Tab"));
}

// Back to the first page of all: by Left (within a program, then across to the last
// page before) and by Shift+Tab (to the first page of the program before) in turn.
void walk_back(Walk& walk) {
  for (int i = walk.program; i > 0; --i) {
    if (i % 2 == 0) {
      go(walk, key("shift+Tab"), i - 1, 1);
      continue;
    }
    if (walk.page > 1) go(walk, key("Left"), i, walk.page - 1);
    if (walk.page > 1) go(walk, key("Home"), i, 1);
    go(walk, key("Left"), i - 1, all_programs()[i - 1].waits);
  }
  if (walk.page > 1) go(walk, key("Home"), 0, 1);
}

// all: every program in the registry's order, across their boundaries both ways, Tab
// and Shift+Tab, typed numbers in the program on screen, and each report printed once
// when its last page is first shown, on a line of its own.
TEST(PresenterAll, CrossesProgramsBothWaysAndReportsEachOnce) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  Session session(desk.server, "presenter");
  ASSERT_TRUE(start_presenter(session, {"--report", "all"}));
  const Program& first = all_programs().front();
  ASSERT_TRUE(is_at(desk.server, session, first.name, 1, title_at(first, 1)));
  Walk walk;
  land(walk, 0, 1);
  stay(walk, key("Left"));
  stay(walk, key("shift+Tab"));
  walk_forward(walk);
  walk_back(walk);
  ASSERT_TRUE(take_steps(desk.server, session, walk.steps));
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(walk.output));
}

// Keys pressed the moment the window is there, while the programs after the first may
// still be drawing: each reaches the page it names, a program's drawn later too.
TEST(PresenterFirstPageFirst, KeysPressedAtOnceReachTheirPages) {
  const struct {
    const char* deck;
    std::vector<std::string> input;
    Step after;
  } cases[] = {
      {"census5", key("Right"), on5({}, 2)},
      {"all", key("Right"), {{}, "census3", 2, "census3 — page 2 of 2 — 4"}},
      {"all", keys({"End", "space"}), {{}, "census4", 1, "census4 — page 1 of 2"}},
      {"all", tabs_to("gridroutes", {"End"}), {{}, "gridroutes", 21, "gridroutes — page 21 of 21"}},
      {"all", tabs_to("treepath", {"End"}), {{}, "treepath", 2, "treepath — page 2 of 2"}},
  };
  Desk desk;
  ASSERT_TRUE(desk.start());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.deck) + ": " + ::testing::PrintToString(c.input));
    Session session(desk.server, "presenter");
    ASSERT_TRUE(start_presenter(session, {c.deck}));
    ASSERT_TRUE(give(session, c.input));
    ASSERT_TRUE(is_at(desk.server, session, c.after.program, c.after.page, c.after.title));
    ASSERT_TRUE(session.press({"q"}));
    EXPECT_TRUE(session.ends_with(""));
  }
}

// A report that cannot be written, as with `present census3 --report | head -c0`: said
// once in one line on stderr; the window stays and takes keys, and the status is 1.
TEST(PresenterReport, OneThatCannotBeWrittenIsSaidOnceAndTheWindowStays) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  const ScratchFolder scratch;
  const std::string pipe = scratch.path() + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* where;
    std::string out;
    std::string why;
  } cases[] = {
      {"a pipe whose reader is gone", pipe, "Broken pipe"},
      {"closed", "", "Bad file descriptor"},
      {"the full device", "/dev/full", "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const std::string err = scratch.path() + "/err";
    const std::string said = "presenter: census3: cannot write the report: " + c.why +
                             "; the pages go on, without reports\n";
    Session session(desk.server, "presenter");
    const int reader = c.out == pipe ? open(pipe.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    ASSERT_TRUE(launch_presenter(desk.server, session, {"--report", "census3"}, c.out, err));
    if (reader >= 0) close(reader);
    ASSERT_TRUE(is_at(desk.server, session, "census3", 1, "census3 — page 1 of 2"));
    ASSERT_TRUE(session.press({"End"}));
    ASSERT_TRUE(is_at(desk.server, session, "census3", 2, "census3 — page 2 of 2 — 4"));
    for (const Clock::time_point start = Clock::now(); read_file(err).empty();) {
      ASSERT_FALSE(passed(page_bound, start)) << "nothing said of the lost report";
      usleep(10000);
    }
    ASSERT_TRUE(session.press({"Home"}));
    ASSERT_TRUE(is_at(desk.server, session, "census3", 1, "census3 — page 1 of 2"));
    ASSERT_TRUE(session.press({"End"}));
    ASSERT_TRUE(is_at(desk.server, session, "census3", 2, "census3 — page 2 of 2 — 4", true));
    ASSERT_TRUE(session.press({"q"}));
    ASSERT_TRUE(session.child().wait_for_end(exit_bound));
    EXPECT_EQ(describe_status(session.child().raw_status()), "exit status 1");
    EXPECT_EQ(read_file(err), said);
  }
}

// Refused before any window, in one line: a factor whose window the display cannot hold,
// in the front end's own words (and its status 2), whichever of the two is run.
TEST(PresenterRefuses, AScaleWhoseWindowTheDisplayCannotHold) {
  const struct {
    const char* size;
    const char* scale;
    std::string why;
  } cases[] = {
      {"1920x1200", "4",
       "at --scale 4 the window is 3200x2400, larger than the display (1920x1200); only the "
       "unscaled window fits: leave out --scale"},
      {"1920x1200", "3",
       "at --scale 3 the window is 2400x1800, larger than the display (1920x1200); only the "
       "unscaled window fits: leave out --scale"},
      {"1280x1024", "2",
       "at --scale 2 the window is 1600x1200, larger than the display (1280x1024); only the "
       "unscaled window fits: leave out --scale"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " at --scale " + c.scale);
    Desk desk;
    ASSERT_TRUE(desk.start(c.size));
    const CommandOptions on_desk{.folder = run_dir, .empty_environment = true,
                                 .set = {"DISPLAY=" + desk.server.name()}};
    const CommandResult alone = run_command({presenter, "--scale", c.scale, "census3"}, on_desk);
    EXPECT_EQ(alone.status, 2);
    EXPECT_EQ(alone.err, "presenter: " + c.why + "\n");
    EXPECT_EQ(alone.out, "");
    const CommandResult front =
        run_command({bin_dir + "/graphsheets", "present", "census3", "--scale", c.scale}, on_desk);
    EXPECT_EQ(front.status, 2);
    EXPECT_EQ(front.err, "graphsheets: " + c.why + "\n");
  }
}

// A display that cannot be reached is named, as the programs name it.
TEST(PresenterRefuses, ADisplayItCannotReachByName) {
  const CommandOptions unreachable{.folder = run_dir, .empty_environment = true,
                                   .set = {"DISPLAY=:9999"}};
  const CommandResult r = run_command({presenter, "census3"}, unreachable);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  const std::string named = "cannot connect to the display :9999 (";
  EXPECT_EQ(r.err.rfind("presenter: cannot start the display: " + named, 0), 0u) << r.err;
  EXPECT_TRUE(r.err.ends_with(
      "); check DISPLAY, or export the pages instead: graphsheets export PROGRAM|all DIR\n"))
      << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  const CommandResult program = run_command({bin_dir + "/census3"}, unreachable);
  EXPECT_NE(program.err.find(named), std::string::npos) << program.err;
}

// The registry's first program that draws labels.
std::string first_with_labels() {
  for (const Program& p : all_programs())
    if (p.text == ScreenText::labels) return p.name;
  return {};
}

// A first page of a program with labels, where there is no times.ttf: its one line says
// so (not swallowed while the window opens), alone or after the programs before it.
TEST(PresenterFont, MissingForTheFirstPageIsSaidInOneLine) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  ScratchFolder folder("no-font");
  const CommandOptions without_font{.folder = folder.path(), .empty_environment = true,
                                    .set = {"DISPLAY=" + desk.server.name()}};
  const std::string labelled = first_with_labels();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{labelled}, {"--page", labelled + ":1", "all"}}) {
    std::vector<std::string> command{presenter};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const CommandResult r = run_command(command, without_font);
    SCOPED_TRACE(::testing::PrintToString(arguments));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(labelled + ": cannot open the label font: \"times.ttf\" in " +
                              folder.path() + ": ", 0), 0u) << r.err;
    EXPECT_TRUE(r.err.ends_with("; put a TrueType font there as times.ttf\n")) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST(PresenterClose, TheCloseButtonQuits) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  Session session(desk.server, "presenter");
  ASSERT_TRUE(start_presenter(session, {"--report", "census3"}));
  ASSERT_TRUE(is_at(desk.server, session, "census3", 1, "census3 — page 1 of 2"));
  ASSERT_TRUE(session.request_close());
  EXPECT_TRUE(session.ends_with(""));
}

// Each turn writes the window's title once, as it stands: a window manager or panel
// that reads it between two writes never meets another title, such as the Latin-1
// caption with "-" for each "—".
TEST(PresenterTitle, EachTurnWritesTheTitleOnceAsItStands) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  Session session(desk.server, "presenter");
  ASSERT_TRUE(start_presenter(session, {"census5"}));
  ASSERT_TRUE(is_at(desk.server, session, "census5", 1, census5(1)));
  Display* x = desk.server.display();
  const Atom net_name = XInternAtom(x, "_NET_WM_NAME", False);
  XSelectInput(x, session.window(), PropertyChangeMask);
  XSync(x, False);
  ASSERT_TRUE(session.xdotool(keys({"Right", "Right"})));
  ASSERT_TRUE(is_at(desk.server, session, "census5", 3, census5(3)));
  XSync(x, False);
  int writes = 0;
  while (XPending(x) > 0) {
    XEvent event;
    XNextEvent(x, &event);
    writes += event.type == PropertyNotify && event.xproperty.window == session.window() &&
              event.xproperty.atom == net_name;
  }
  EXPECT_EQ(writes, 2) << "two turns, two titles";
}

// The window openbox has given the focus to.
::testing::AssertionResult is_active(const XServer& server, Window window) {
  const Clock::time_point start = Clock::now();
  std::string seen;
  for (;;) {
    seen = x_query(server, {"-root", "_NET_ACTIVE_WINDOW"});
    const std::size_t hex = seen.find("0x");
    if (hex != std::string::npos && std::stoul(seen.substr(hex), nullptr, 16) == window)
      return ::testing::AssertionSuccess();
    if (passed(page_bound, start))
      return ::testing::AssertionFailure() << "the active window is not " << window << ": " << seen;
    usleep(10000);
  }
}

// Alt+Tab to another window and back, as to the terminal: neither window moves, and
// the keys go to the presenter again afterwards.
TEST(PresenterWindowManager, AltTabAwayAndBackMovesNothing) {
  Desk desk;
  ASSERT_TRUE(desk.start("1800x800"));  // room for both side by side, each readable
  Session other(desk.server, "presenter");
  ASSERT_TRUE(start_presenter(other, {"census3"}));
  ASSERT_TRUE(other.xdotool({"windowmove", "--sync", std::to_string(other.window()), "0", "0"}));
  ASSERT_TRUE(is_at(desk.server, other, "census3", 1, "census3 — page 1 of 2"));
  Session session(desk.server, "presenter");
  ASSERT_TRUE(start_presenter(session, {"census5"}));
  ASSERT_TRUE(session.xdotool({"windowmove", "--sync", std::to_string(session.window()), "900", "0"}));
  ASSERT_TRUE(is_at(desk.server, session, "census5", 1, census5(1)));
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(is_at(desk.server, session, "census5", 2, census5(2)));
  for (int away = 0; away < 2; ++away) {
    // As a person switches: Alt held while Tab goes down and up, then let go. Sent all at
    // once, the release of Alt can come before openbox has taken the keyboard for its
    // switch, which then waits for a release that went to the presenter.
    ASSERT_TRUE(session.xdotool({"keydown", "alt", "sleep", "0.05", "key", "Tab", "sleep", "0.05",
                                 "keyup", "alt"}));
    ASSERT_TRUE(is_active(desk.server, away == 0 ? other.window() : session.window()));
    ASSERT_TRUE(is_at(desk.server, session, "census5", 2, census5(2), true));
    ASSERT_TRUE(is_at(desk.server, other, "census3", 1, "census3 — page 1 of 2", true));
  }
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(is_at(desk.server, session, "census5", 3, census5(3)));
  ASSERT_TRUE(is_at(desk.server, other, "census3", 1, "census3 — page 1 of 2", true));
}

// SIGINT, SIGTERM, SIGHUP: at once, with that signal's status, the window gone, nothing
// more on standard output; at a page, right after a key press, and while it starts. One
// presenter after another on the same desk, as a teacher's would come and go.
TEST(PresenterSignals, EndItAtOnceWithTheirStatus) {
  Desk desk;
  ASSERT_TRUE(desk.start());
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const char* when : {"at a page", "after a key", "at launch"}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + " " + when);
      Session session(desk.server, "presenter");
      const ScratchFolder scratch;
      const std::string out = scratch.path();
      if (std::string(when) == "at launch") {
        ASSERT_TRUE(session.child().start({presenter, "--report", "all"}, run_dir,
                                          user_environment({"DISPLAY=" + desk.server.name()}),
                                          out + "/out", out + "/err"));
        usleep(20000);
        kill(session.child().pid(), signal);
        ASSERT_TRUE(session.child().wait_for_end(1));
        EXPECT_EQ(describe_status(session.child().raw_status()),
                  describe_status(signal));  // as waitpid reports a process killed by it
        EXPECT_EQ(read_file(out + "/out"), "");
        continue;
      }
      ASSERT_TRUE(launch_presenter(desk.server, session, {"--report", "census3"}, out + "/out",
                                   out + "/err"));
      ASSERT_TRUE(is_at(desk.server, session, "census3", 1, "census3 — page 1 of 2"));
      ASSERT_TRUE(session.press({"End"}));
      ASSERT_TRUE(is_at(desk.server, session, "census3", 2, "census3 — page 2 of 2 — 4"));
      if (std::string(when) == "after a key") {
        ASSERT_TRUE(session.press({"Home"}));
      }
      const Window window = session.window();
      kill(session.child().pid(), signal);
      const Clock::time_point start = Clock::now();
      ASSERT_TRUE(session.child().wait_for_end(1)) << "still running a second after the signal";
      EXPECT_TRUE(WIFSIGNALED(session.child().raw_status()) &&
                  WTERMSIG(session.child().raw_status()) == signal)
          << describe_status(session.child().raw_status());
      while (window_exists(desk.server.display(), window))
        ASSERT_FALSE(passed(1, start)) << "the window outlived the presenter";
      EXPECT_EQ(read_file(out + "/out"), "4 ");
      EXPECT_EQ(read_file(out + "/err"), "");
    }
  }
}

}  // namespace
