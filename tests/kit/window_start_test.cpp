// A window starts only on a video driver that shows one to a person. Under any other a
// program, the presenter and the front end's run, present and tour say so in one line
// and exit 1 at once, instead of waiting for keys nobody can press; the desktop query
// behind --scale finds no desktop there. (The in-process tests that draw on SDL's dummy
// driver go through the kit's harness, not a window start.)
#include "kit/desktop.h"
#include "kit/video_drivers.h"
#include "pages/files.h"
#include "tests/support/child.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string bin = BIN_DIR;

// SDL_VIDEODRIVER as a case found it, put back whatever the outcome.
struct KeptDriverSetting {
  KeptDriverSetting() : was_set(std::getenv("SDL_VIDEODRIVER") != nullptr),
                        value(was_set ? std::getenv("SDL_VIDEODRIVER") : "") {}
  ~KeptDriverSetting() {
    if (was_set) setenv("SDL_VIDEODRIVER", value.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }
  bool was_set;
  std::string value;
};

struct Refusal {
  std::vector<std::string> argv;
  std::string line;  // all it writes to standard error
};

std::string program_line(const std::string& driver) {
  return "census3: cannot start the display: SDL_VIDEODRIVER=" + driver +
         " shows no window; unset it to run on the desktop, or write the pages without one: "
         "graphsheets export census3 DIR\n";
}

std::string front_end_line(const std::string& driver, const std::string& pages) {
  return "graphsheets: SDL_VIDEODRIVER=" + driver + " shows no window: unset it to run on the "
         "desktop, or write the pages without one: graphsheets export " + pages + " DIR\n";
}

// The driver named, as the programs name it.
std::string presenter_line(const std::string& driver) {
  return "presenter: cannot start the display: SDL_VIDEODRIVER=" + driver +
         " shows no window; unset it to run on the desktop, or export the pages instead: "
         "graphsheets export PROGRAM|all DIR\n";
}

// The view of a search's, pointing to its frames, which need no window.
std::string watcher_line(const std::string& driver) {
  return "watcher: cannot start the display: SDL_VIDEODRIVER=" + driver +
         " shows no window; unset it to run on the desktop, or write chosen steps' frames "
         "without one: graphsheets frames census3 1-5,last DIR\n";
}

TEST(WindowStart, UnderADriverThatShowsNoWindowEndsAtOnceWithOneLine) {
  const ScratchFolder scratch;
  for (const std::string driver : {"evdev", "dummy"}) {
    const Refusal refusals[] = {
        {{bin + "/census3"}, program_line(driver)},
        {{bin + "/presenter", "census3"}, presenter_line(driver)},
        {{bin + "/watcher", "census3"}, watcher_line(driver)},
        {{bin + "/graphsheets", "run", "census3"}, front_end_line(driver, "census3")},
        {{bin + "/graphsheets", "run", "census3", "--scale", "2"}, front_end_line(driver, "census3")},
        {{bin + "/graphsheets", "present", "census3"}, front_end_line(driver, "census3")},
        {{bin + "/graphsheets", "tour"}, front_end_line(driver, "all")},
    };
    for (const Refusal& r : refusals) {
      SCOPED_TRACE("SDL_VIDEODRIVER=" + driver + " " + ::testing::PrintToString(r.argv));
      const std::string out = scratch.path() + "/out", err = scratch.path() + "/err";
      Child child;
      // A display is named too: the driver decides, not the display's absence.
      ASSERT_TRUE(child.start(r.argv, "", user_environment({"SDL_VIDEODRIVER=" + driver, "DISPLAY=:0"}),
                              out, err));
      ASSERT_TRUE(child.wait_for_end(60)) << "still running after a minute";
      EXPECT_EQ(describe_status(child.raw_status()), "exit status 1");
      EXPECT_EQ(read_file(out), "");
      EXPECT_EQ(read_file(err), r.line);
    }
  }
}

// What each list of names in SDL_VIDEODRIVER comes to: SDL tries the names of a list in
// turn, so one that shows nothing is enough to refuse it.
TEST(VideoDrivers, OnlyThoseThatShowAWindowPass) {
  const struct {
    const char* value;  // nullptr: unset
    bool shows;
  } cases[] = {
      {nullptr, true}, {"", true},           {"x11", true},        {"wayland", true},
      {"KMSDRM", true}, {"x11,wayland", true}, {"dummy", false},     {"offscreen", false},
      {"evdev", false}, {"x11,dummy", false},  {"x11,", false},      {"aalib", false},
  };
  const KeptDriverSetting kept;
  for (const auto& c : cases) {
    if (c.value != nullptr)
      setenv("SDL_VIDEODRIVER", c.value, 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(named_drivers_show_windows(), c.shows) << (c.value ? c.value : "unset");
  }
}

// --scale asks the desktop's size of the driver a window would start on: an invisible
// one's is made up (1024 × 768), so there is none to ask.
TEST(DesktopQuery, FindsNoDesktopUnderADriverThatShowsNoWindow) {
  const KeptDriverSetting kept;
  for (const char* driver : {"evdev", "dummy", "offscreen"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    const Desktop d = query_desktop();
    EXPECT_FALSE(d.known) << driver << ": " << d.width << "x" << d.height;
    EXPECT_STREQ(std::getenv("SDL_VIDEODRIVER"), driver) << "left as it was found";
  }
}

}  // namespace
