// The display's back ends in process: a headless run leaves the environment as it found
// it, and a window's software presentation leaves the user's settings alone.
#include "kit/harness.h"
#include "kit/kit.h"
#include "kit/settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Changes environment variables, calls the kit in the test process, and checks that the variables
// and signal handlers read back as expected. Values travel as optional strings, read by setting
// and written by put_setting, so an unset variable stays distinct from an empty one. The
// environment and the signal handlers belong to the whole process, so a case takes a KeptSetting
// before its first change and gets the old value back at scope end. The headless case also looks
// from inside the run, through callbacks, since a check made only afterwards would miss a change
// that was later undone.
std::optional<std::string> setting(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void put_setting(const char* name, const std::optional<std::string>& value) {
  // The 1 overwrites an existing value. An optional holding "" takes this branch too and leaves
  // the variable set but empty.
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

// Restores a setting the case changed, whatever the outcome.
struct KeptSetting {
  // The value is copied into a string here, because the pointer getenv returns may not survive a
  // later setenv. Construct this before changing the variable, or the changed value is what gets
  // restored.
  explicit KeptSetting(const char* n) : name(n), value(setting(n)) {}
  ~KeptSetting() { put_setting(name, value); }
  const char* name;
  std::optional<std::string> value;
};

// Two pages, the second with a thick line on the first.
int two_pages() {
  open_screen("kit-test", ScreenText::none);
  clear_screen(map_colour(255, 255, 255));
  flip_screen();
  advance_wait();
  draw_thick_line(100, 100, 300, 180, 3, map_colour(255, 0, 0));
  flip_screen();
  advance_wait();
  close_screen(ScreenText::none);
  // An unusual status, so the caller's check shows that this return value came through and not a
  // plain 0 or 1.
  return 7;
}

TEST(HeadlessRun, LeavesTheDriverSettingAsItFoundIt) {
  const KeptSetting kept("SDL_VIDEODRIVER");
  const std::optional<std::string> cases[] = {std::nullopt, "x11", "wayland", "", "dummy"};
  for (const auto& before : cases) {
    const std::string what = before ? "\"" + *before + "\"" : "unset";
    put_setting("SDL_VIDEODRIVER", before);
    int pages = 0;
    bool opened = false;
    // The first callback counts pages and the second notes the opening. Both compare with the
    // value set just before the run, so the variable must already be back while the program is
    // still drawing.
    const int status = run_into_sink(two_pages, {[&] {
                                                   ++pages;
                                                   EXPECT_EQ(setting("SDL_VIDEODRIVER"), before)
                                                       << what << ", at page " << pages;
                                                 },
                                                 [&] {
                                                   opened = true;
                                                   EXPECT_EQ(setting("SDL_VIDEODRIVER"), before)
                                                       << what << ", once open";
                                                 }});
    EXPECT_EQ(status, 7) << what;
    EXPECT_EQ(pages, 2) << what;
    EXPECT_TRUE(opened) << what;
    EXPECT_EQ(setting("SDL_VIDEODRIVER"), before) << what << ", after the run";
  }
}

// SDL would turn SIGINT and SIGTERM into quit requests that nothing headless reads.
TEST(HeadlessScreen, LeavesSignalsToTheProcess) {
  const KeptSetting kept("SDL_NO_SIGNAL_HANDLERS");
  unsetenv("SDL_NO_SIGNAL_HANDLERS");
  const int signals[] = {SIGINT, SIGTERM};
  struct sigaction before[2] = {};
  // A null new action makes sigaction only report the current one, so reading the handlers changes
  // nothing.
  for (int i = 0; i < 2; ++i) sigaction(signals[i], nullptr, &before[i]);
  use_dummy_display();
  open_screen("kit-test", ScreenText::none);
  for (int i = 0; i < 2; ++i) {
    struct sigaction now = {};
    sigaction(signals[i], nullptr, &now);
    EXPECT_EQ(now.sa_handler, before[i].sa_handler) << sigabbrev_np(signals[i]);
  }
  EXPECT_EQ(setting("SDL_NO_SIGNAL_HANDLERS"), std::nullopt);
  close_screen(ScreenText::none);
}

const char* const presentation_settings[] = {"SDL_RENDER_DRIVER", "SDL12COMPAT_OPENGL_SCALING",
                                             "SDL_FRAMEBUFFER_ACCELERATION"};
const char* const software_values[] = {"software", "0", "software"};

// Each row: what the user set beforehand (nullptr: nothing). The software values fill
// in only the gaps; forgetting them takes back those and nothing else.
TEST(SoftwarePresentation, FillsInOnlyWhatTheUserLeftUnset) {
  // Three named elements, as the explicit constructor forbids plain strings here. They are built
  // in place, so no temporary restores a value early.
  const KeptSetting kept[] = {KeptSetting(presentation_settings[0]),
                              KeptSetting(presentation_settings[1]),
                              KeptSetting(presentation_settings[2])};
  const struct {
    const char* what;
    const char* user[3];
  } cases[] = {
      {"nothing set", {nullptr, nullptr, nullptr}},
      {"the OpenGL renderer asked for", {"opengl", nullptr, nullptr}},
      {"OpenGL scaling asked for", {nullptr, "1", nullptr}},
      {"an empty value", {nullptr, nullptr, ""}},
      {"everything set", {"opengles2", "1", "opengl"}},
  };
  for (const auto& c : cases) {
    bool user_left_gaps = false;
    for (int i = 0; i < 3; ++i) {
      put_setting(presentation_settings[i],
                  c.user[i] ? std::optional<std::string>(c.user[i]) : std::nullopt);
      // Expected result of the first forget: true if at least one variable was left for the kit to
      // fill, false for the row with everything set.
      user_left_gaps = user_left_gaps || c.user[i] == nullptr;
    }
    choose_software_presentation();
    choose_software_presentation();  // a second call changes nothing
    // The test is on the pointer, not the text, so "" counts as the user's choice. The OpenGL
    // scaling row must read "software", "1", "software".
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(setting(presentation_settings[i]), c.user[i] ? c.user[i] : software_values[i])
          << c.what << ": " << presentation_settings[i];
    EXPECT_EQ(forget_software_presentation(), user_left_gaps) << c.what;
    EXPECT_FALSE(forget_software_presentation()) << c.what << ": forgotten once already";
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(setting(presentation_settings[i]),
                c.user[i] ? std::optional<std::string>(c.user[i]) : std::nullopt)
          << c.what << ": " << presentation_settings[i] << " once forgotten";
  }
}

}  // namespace
