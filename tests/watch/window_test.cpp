// The watcher as a teacher meets it: a real window under openbox on a private Xvfb,
// driven with keys; after each key the window must show the frame of the step its
// title names, the same frame as the one drawn headless.
#include "commands/program_names.h"
#include "programs/registry.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_manager_state.h"
#include "watch/frames.h"
#include "watch/watchers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Each frame drawn once and kept where it is: a session knows a page by its address.
const RgbImage& frame_image(const Recording& r, int step) {
  static std::map<std::pair<std::string, int>, RgbImage> frames;
  auto [at, added] = frames.try_emplace({r.program->name, step});
  if (added) at->second = {page_width, page_height, page_rgb(frame_page(r, step))};
  return at->second;
}

std::string title_now(XServer& server, Session& session) {
  return window_title(server.display(), session.window()).net_name;
}

// A bounded poll until the title is `title`.
::testing::AssertionResult titled(XServer& server, Session& session, const std::string& title) {
  const Clock::time_point start = Clock::now();
  std::string seen;
  while ((seen = title_now(server, session)) != title) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > page_bound)
      return ::testing::AssertionFailure() << "the title is \"" << seen << "\", not \"" << title << "\"";
    usleep(10000);
  }
  return ::testing::AssertionSuccess();
}

// The frame of `step` (from 0) in the window, and its title.
::testing::AssertionResult at_step(XServer& server, Session& session, const Recording& r, int step,
                                   const std::string& suffix = "") {
  if (auto shown = session.shows(frame_image(r, step), step + 1); !shown) return shown;
  return titled(server, session, frame_title(r, step) + suffix);
}

std::vector<std::string> key(const std::string& name) { return {"key", "--delay", "0", name}; }

// A bounded poll until the title is one that `wanted` accepts; the last title seen.
template <typename Wanted>
std::string title_when(XServer& server, Session& session, Wanted wanted) {
  const Clock::time_point start = Clock::now();
  std::string title;
  while (!wanted(title = title_now(server, session)) &&
         std::chrono::duration<double>(Clock::now() - start).count() < page_bound)
    usleep(10000);
  return title;
}

bool playing(const std::string& title) { return title.find(" — playing") != std::string::npos; }

// A screen of 1280 × 1024 under openbox, and the watcher's window on it at step 1.
::testing::AssertionResult start_watcher(XServer& server, Session& session, const Recording& r) {
  if (auto started = session.start_scaled({bin_dir + "/watcher", r.program->name}, {}, run_dir, 1);
      !started)
    return started;
  return at_step(server, session, r, 0);
}

constexpr const char* screen = "1280x1024x24";

struct KeyStep {
  std::vector<std::string> keys;    // pressed in turn
  int (*step)(const Recording& r);  // where they leave the view
};

int first(const Recording&) { return 0; }
int second(const Recording&) { return 1; }
int last(const Recording& r) { return static_cast<int>(r.steps.size()) - 1; }
int before_last(const Recording& r) { return last(r) - 1; }
int first_find(const Recording& r) { return r.finds[0]; }
int third(const Recording&) { return 2; }

// Each program: a few steps each way, the last and the first, and a find.
TEST(WatchWindow, ShowsTheFrameOfEachStepItsKeysReach) {
  XServer server;
  ASSERT_TRUE(server.start({"-screen", "0", screen}));
  const KeyStep keys[] = {{{"Right"}, second},     {{"End"}, last},       {{"Left"}, before_last},
                          {{"Home"}, first},       {{"n"}, first_find},   {{"p"}, first_find},
                          {{"3", "Return"}, third}, {{"Home"}, first},
                          {{"h", "Right"}, first}};  // the key that takes the card away only
  for (const Program& program : all_programs()) {
    if (!runs_a_search(program.name)) continue;
    SCOPED_TRACE(program.name);
    const Recording r = record_search(program);
    Session session(server, "watcher");
    ASSERT_TRUE(start_watcher(server, session, r));
    for (const KeyStep& k : keys) {
      std::vector<std::string> press{"key", "--delay", "40"};
      press.insert(press.end(), k.keys.begin(), k.keys.end());
      ASSERT_TRUE(session.xdotool(press));
      ASSERT_TRUE(at_step(server, session, r, k.step(r))) << "after " << k.keys.front();
    }
    ASSERT_TRUE(session.press({"q"}));
    EXPECT_TRUE(session.ends_with(""));
  }
}

// Up twice from 10 steps a second, then Space: the title says 50 while playing; Space
// again pauses on a step whose frame the window shows; Ctrl-C quits.
TEST(WatchWindow, SpeedKeysSetTheRateOfPlay) {
  XServer server;
  ASSERT_TRUE(server.start({"-screen", "0", screen}));
  const Recording r = record_search(*find_program("gridroutes"));
  Session session(server, "watcher");
  ASSERT_TRUE(start_watcher(server, session, r));
  ASSERT_TRUE(session.xdotool({"key", "--delay", "40", "Up", "plus", "Down", "Up"}));
  ASSERT_TRUE(session.xdotool(key("space")));
  std::string title = title_when(server, session, playing);
  EXPECT_NE(title.find(" — playing at 50 steps a second"), std::string::npos) << title;
  // Play moves on: the title leaves step 1 by itself.
  const std::string first = "gridroutes — step 1 of";
  title = title_when(server, session, [&](const std::string& t) { return t.rfind(first, 0) != 0; });
  EXPECT_NE(title.rfind(first, 0), 0u) << title;
  ASSERT_TRUE(session.xdotool(key("space")));
  // Paused: the title names the step, and the window shows its frame.
  title = title_when(server, session, [](const std::string& t) { return !playing(t); });
  const std::string prefix = "gridroutes — step ";
  ASSERT_EQ(title.rfind(prefix, 0), 0u) << title;
  const int step = std::stoi(title.substr(prefix.size())) - 1;
  EXPECT_GT(step, 0) << title;
  EXPECT_TRUE(at_step(server, session, r, step));
  ASSERT_TRUE(session.press({"ctrl+c"}));  // in the window, as in the presenter's
  EXPECT_TRUE(session.ends_with(""));
}

// The window resized by the window manager keeps the key card up: only a key takes it
// away, and that key does nothing more. F fills the screen; Escape drops a half-typed
// step number first, then leaves full screen, on the frame it left, then quits.
TEST(WatchWindow, ResizedFullScreenAndBack) {
  XServer server;
  ASSERT_TRUE(server.start({"-screen", "0", screen}));
  const Recording r = record_search(*find_program("k6paths"));
  Session session(server, "watcher");
  ASSERT_TRUE(start_watcher(server, session, r));
  ASSERT_TRUE(session.press({"h"}));
  for (const auto& [width, height] : {std::pair{"1000", "700"}, std::pair{"800", "600"}})
    ASSERT_TRUE(session.xdotool(
        {"windowsize", "--sync", std::to_string(session.window()), width, height}));
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(at_step(server, session, r, 0)) << "the key that took the card away moved the view";
  ASSERT_TRUE(session.xdotool({"key", "--delay", "40", "Right", "Right"}));
  ASSERT_TRUE(at_step(server, session, r, 2));
  ASSERT_TRUE(session.press({"f"}));
  const auto size_is = [&](int width, int height) {
    const Clock::time_point start = Clock::now();
    int w = 0, h = 0;
    while (find_window_of(server.display(), session.child().pid()) == 0 ||
           (window_size(server.display(), find_window_of(server.display(), session.child().pid()), w,
                        h),
            w != width || h != height)) {
      if (std::chrono::duration<double>(Clock::now() - start).count() > page_bound) return false;
      usleep(10000);
    }
    return true;
  };
  EXPECT_TRUE(size_is(1280, 1024)) << "not full screen";
  EXPECT_TRUE(titled(server, session, frame_title(r, 2)));
  ASSERT_TRUE(session.press({"4"}));
  EXPECT_TRUE(titled(server, session, frame_title(r, 2) + " — go to step 4…"));
  ASSERT_TRUE(session.press({"Escape"}));
  EXPECT_TRUE(titled(server, session, frame_title(r, 2)));
  EXPECT_TRUE(size_is(1280, 1024)) << "the number's Escape left full screen";
  ASSERT_TRUE(session.press({"Escape"}));
  EXPECT_TRUE(size_is(800, 600)) << "still full screen";
  EXPECT_TRUE(at_step(server, session, r, 2));
  // The window manager's own full screen (a desktop's shortcut): Escape leaves it too.
  ask_for_full_screen(server.display(), session.window(), true);
  EXPECT_TRUE(size_is(1280, 1024)) << "the window manager's full screen";
  ASSERT_TRUE(session.press({"Escape"}));
  EXPECT_TRUE(size_is(800, 600)) << "Escape did not leave the window manager's full screen";
  EXPECT_TRUE(at_step(server, session, r, 2));
  ASSERT_TRUE(session.press({"Escape"}));
  EXPECT_TRUE(session.ends_with(""));
}

// A storm of the window manager's full-screen toggles (a shortcut held down, 20 ms
// apart) leaves the window as the last one does: at its own size after an even number,
// the screen's after an odd one. The verdict waits for the window manager to have taken
// every request (the storm's, then the watcher's until a key has turned the step), not
// for a time.
class WatchStorm : public ::testing::TestWithParam<int> {};

TEST_P(WatchStorm, EndsAsTheLastToggleLeavesIt) {
  const bool full = GetParam() % 2 == 1;
  XServer server;
  ASSERT_TRUE(server.start({"-screen", "0", "1920x1080x24"}));
  const Recording r = record_search(*find_program("k6paths"));
  Session session(server, "watcher");
  ASSERT_TRUE(start_watcher(server, session, r));
  toggle_full_screen(server.display(), session.window(), GetParam(), 20);
  ASSERT_TRUE(window_manager_caught_up(server.display(), session.window()));
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(titled(server, session, frame_title(r, 1)));
  EXPECT_EQ(window_standing(server.display(), session.window()),
            full ? "full screen 1920x1080" : "a window 800x600");
  if (!full) {
    EXPECT_TRUE(at_step(server, session, r, 1));
  }
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

INSTANTIATE_TEST_SUITE_P(Toggles, WatchStorm, ::testing::Values(20, 21),
                         [](const auto& info) { return std::to_string(info.param) + "_toggles"; });

}  // namespace
