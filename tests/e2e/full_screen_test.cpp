// Full screen as a class sees it on the projectors schools have: a real presenter under
// openbox on a private Xvfb of each size. The page where it belongs and as large as it
// fits (whole factor: the exported page enlarged, pixel for pixel; otherwise the same
// page enlarged sharp then smooth, within one level), the caption's words read back
// where they are drawn against a rendering of the expected line, gone after its time
// and kept while a number is typed; Z and I; the window manager's own full screen and a
// resize. Words are read where nothing times them out (kept on with I, or while a
// number is typed): how long the caption stays is the caption tests' own, in process.
#include "presenter/full_screen.h"
#include "presenter/caption_flow.h"
#include "presenter/viewer.h"
#include "tests/e2e/session.h"
#include "tests/e2e/window_manager_state.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <optional>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string presenter = bin_dir + "/presenter";

const std::vector<RgbImage>& pages_of(const std::string& program) { return exported_of(program).pages; }

std::uint32_t word_at(const RgbImage& image, int x, int y) {
  const Rgb p = pixel_at(image, x, y);
  return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

// The exported page as `layout` puts it on the screen: enlarged by nearest neighbour at
// a whole factor, else through the same sharp-then-smooth reduction the presenter uses.
std::vector<std::uint32_t> page_on_screen(const RgbImage& page, const ScreenLayout& layout) {
  const Area& p = layout.page;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(p.width) * p.height);
  if (layout.factor > 0) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        out[static_cast<std::size_t>(y) * p.width + x] = word_at(page, x / layout.factor, y / layout.factor);
    return out;
  }
  std::vector<std::uint32_t> words(static_cast<std::size_t>(page.width) * page.height);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) words[static_cast<std::size_t>(y) * page.width + x] = word_at(page, x, y);
  scale_smoothly(words.data(), page.width, page.width, page.height, out.data(), p.width, p.width, p.height);
  return out;
}

// The caption's margin as the expected words render there (none: the border only).
std::vector<std::uint32_t> caption_on_screen(const ScreenLayout& layout,
                                             const std::vector<std::string>& items) {
  std::vector<std::uint32_t> out;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) return out;
  TTF_Font* font = TTF_OpenFont("times.ttf", layout.text_size);
  SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, layout.width, layout.height, 32, 0xff0000,
                                             0xff00, 0xff, 0);
  if (font != nullptr && screen != nullptr) {
    draw_caption(screen, layout, items, font);
    const Area& c = layout.caption;
    for (int y = c.y; y < c.y + c.height; ++y)
      for (int x = c.x; x < c.x + c.width; ++x)
        out.push_back(reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(screen->pixels) +
                                                             y * screen->pitch)[x] & 0xffffff);
  }
  if (screen != nullptr) SDL_FreeSurface(screen);
  if (font != nullptr) TTF_CloseFont(font);
  return out;
}

bool within_one_level(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > 1) return false;
  return true;
}

bool in(const Area& a, int x, int y) {
  return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
}

// What the screen must show: the page, and the caption's items (nullopt: whatever the
// caption's margin holds, for a test that does not choose the moment).
struct Screen {
  ScreenLayout layout;
  const RgbImage* page;
  std::optional<std::vector<std::string>> caption;
};

// Where the window differs from `want`, in words; "" where it shows it.
std::string difference(const WindowPixels& window, const Screen& want,
                       const std::vector<std::uint32_t>& page, const std::vector<std::uint32_t>& caption) {
  const ScreenLayout& l = want.layout;
  if (window.width != l.width || window.height != l.height)
    return "the window is " + std::to_string(window.width) + "x" + std::to_string(window.height);
  const auto at = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
  for (int y = 0; y < l.height; ++y)
    for (int x = 0; x < l.width; ++x) {
      const std::uint32_t seen = window.at(x, y);
      if (in(l.page, x, y)) {
        const std::uint32_t p = page[static_cast<std::size_t>(y - l.page.y) * l.page.width + (x - l.page.x)];
        if (l.factor > 0 ? seen != p : !within_one_level(seen, p))
          return "page pixel " + at(x - l.page.x, y - l.page.y) + " of the enlarged page differs";
      } else if (in(l.caption, x, y)) {
        if (!want.caption) continue;
        const std::size_t i = static_cast<std::size_t>(y - l.caption.y) * l.caption.width + (x - l.caption.x);
        if (seen != (want.caption->empty() ? border_rgb : caption[i]))
          return "the caption differs at " + at(x, y);
      } else if (seen != border_rgb) {
        return "the border is not dark grey at " + at(x, y);
      }
    }
  return "";
}

// Polls until the window shows `want`; then, for `hold` seconds, every look must show it.
::testing::AssertionResult shows(const XServer& server, Session& session, const Screen& want,
                                 double hold = 0) {
  const std::vector<std::uint32_t> page = page_on_screen(*want.page, want.layout);
  const std::vector<std::uint32_t> caption =
      want.caption ? caption_on_screen(want.layout, *want.caption) : std::vector<std::uint32_t>();
  if (want.caption && !want.caption->empty() && caption.empty())
    return ::testing::AssertionFailure() << "cannot render the expected caption with times.ttf";
  std::string words;
  for (const std::string& item : want.caption.value_or(std::vector<std::string>{"(any)"}))
    words += (words.empty() ? "" : " | ") + item;
  const Clock::time_point start = Clock::now();
  std::optional<Clock::time_point> held_since;
  std::string why = "no window";
  for (;;) {
    WindowPixels window;
    const Window w = find_window_of(server.display(), session.child().pid());
    if (w != 0 && read_window_pixels(server.display(), w, window)) {
      why = difference(window, want, page, caption);
      if (why.empty() && !held_since) held_since = Clock::now();
      if (why.empty() && passed(hold, *held_since)) return ::testing::AssertionSuccess();
      if (!why.empty() && held_since)
        return ::testing::AssertionFailure() << "shown, then changed: " << why << " (caption: " << words << ")";
    }
    if (!held_since && passed(page_bound, start))
      return ::testing::AssertionFailure() << why << " (caption: " << (words.empty() ? "none" : words) << ")";
    usleep(20000);
  }
}

::testing::AssertionResult start_on(XServer& server, Session& session, const std::string& size,
                                    const std::string& program) {
  if (auto started = server.start({"-screen", "0", size + "x24"}); !started) return started;
  if (auto started = session.start_scaled({presenter, program}, {}, run_dir, 1); !started) return started;
  return session.shows(pages_of(program)[0], 1);
}

struct ScreenCase {
  const char* size;
  int width, height;
  Area page;  // where the page must be, as large as it fits with the caption's margin
  int factor;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.size; }

class FullScreen : public ::testing::TestWithParam<ScreenCase> {};

// census3's caption on its page, with a notice.
std::vector<std::string> census3_at(int page, const std::string& notice = "") {
  std::vector<std::string> items = {"census3", "page " + std::to_string(page) + " of 2"};
  if (page == 2) items.insert(items.end(), {"4", "the count, printed while this page is held"});
  if (!notice.empty()) items.push_back(notice);
  return items;
}

const std::optional<std::vector<std::string>> any_caption = std::nullopt;
const std::vector<std::string> no_caption = {};

// F fills the screen with the caption's margin beside or below the page, the caption
// goes after its time; kept on with I it says where you are, on the next page too (the
// page before it again, and why); F11 goes back to the window, the page as it was.
TEST_P(FullScreen, FillsTheScreenWithTheCaptionBesideOrBelow) {
  const ScreenCase& c = GetParam();
  XServer server;
  Session session(server, "presenter");
  ASSERT_TRUE(start_on(server, session, c.size, "census3"));
  const ScreenLayout layout = lay_out_screen(c.width, c.height, false, true);
  ASSERT_EQ(layout.page, c.page) << "the page's place";
  ASSERT_EQ(layout.factor, c.factor);
  const std::vector<RgbImage>& pages = pages_of("census3");
  ASSERT_TRUE(session.press({"f"}));
  ASSERT_TRUE(shows(server, session, {layout, &pages[0], any_caption}));
  ASSERT_TRUE(shows(server, session, {layout, &pages[0], no_caption})) << "the caption stays";
  ASSERT_TRUE(session.press({"i"}));
  ASSERT_TRUE(shows(server, session, {layout, &pages[0], census3_at(1, "caption kept on")}));
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(shows(server, session, {layout, &pages[1], census3_at(2)}));
  ASSERT_TRUE(session.press({"F11"}));
  ASSERT_TRUE(session.shows(pages[1], 2));
  int width = 0, height = 0;
  window_size(server.display(), session.window(), width, height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

INSTANTIATE_TEST_SUITE_P(
    Projectors, FullScreen,
    ::testing::Values(ScreenCase{"1920x1080", 1920, 1080, {240, 0, 1440, 1080}, 0},
                      ScreenCase{"1366x768", 1366, 768, {171, 0, 1024, 768}, 0},
                      ScreenCase{"1024x768", 1024, 768, {34, 0, 956, 717}, 0},
                      ScreenCase{"1920x1200", 1920, 1200, {160, 0, 1600, 1200}, 2}),
    [](const auto& info) { return std::string("screen_") + info.param.size; });

// Z: whole pixels only and back, each time saying so; I: the caption kept on past its
// time, kept off even after a turn, then back to showing after each key.
TEST(FullScreenKeys, ZAndI) {
  XServer server;
  Session session(server, "presenter");
  ASSERT_TRUE(start_on(server, session, "1920x1080", "census3"));
  const std::vector<RgbImage>& pages = pages_of("census3");
  const ScreenLayout fill = lay_out_screen(1920, 1080, false, true);
  const ScreenLayout whole = lay_out_screen(1920, 1080, true, true);
  ASSERT_EQ(whole.page, (Area{560, 240, 800, 600}));
  ASSERT_TRUE(session.press({"f"}));
  ASSERT_TRUE(shows(server, session, {fill, &pages[0], any_caption}));
  ASSERT_TRUE(session.press({"i"}));
  const Screen kept{fill, &pages[0], census3_at(1, "caption kept on")};
  ASSERT_TRUE(shows(server, session, kept, 2.5)) << "the caption went while kept on";
  ASSERT_TRUE(session.press({"z"}));
  ASSERT_TRUE(shows(server, session, {whole, &pages[0], census3_at(1, "full screen: whole pixels only")}));
  ASSERT_TRUE(session.press({"z"}));
  ASSERT_TRUE(shows(server, session, {fill, &pages[0], census3_at(1, "full screen: fill the screen")}));
  ASSERT_TRUE(session.press({"i"}));
  const ScreenLayout bare = lay_out_screen(1920, 1080, false, false);
  ASSERT_TRUE(shows(server, session, {bare, &pages[0], no_caption}));
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(shows(server, session, {bare, &pages[1], no_caption}, quiet_period))
      << "a caption kept off came back";
  ASSERT_TRUE(session.press({"i"}));  // after each turn again: shown, then gone
  ASSERT_TRUE(shows(server, session, {fill, &pages[1], any_caption}));
  ASSERT_TRUE(shows(server, session, {fill, &pages[1], no_caption}));
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

// A page number being typed stays in the strip below the page past the caption's time;
// Enter goes there, or (the caption kept on) says why there is no such page.
TEST(FullScreenKeys, TypedNumbersAndRefusalsInTheStripBelow) {
  XServer server;
  Session session(server, "presenter");
  ASSERT_TRUE(start_on(server, session, "1024x768", "census5"));
  const std::vector<RgbImage>& pages = pages_of("census5");
  const ScreenLayout layout = lay_out_screen(1024, 768, false, true);
  ASSERT_FALSE(layout.beside);
  ASSERT_TRUE(session.press({"f"}));
  ASSERT_TRUE(shows(server, session, {layout, &pages[0], any_caption}));
  ASSERT_TRUE(session.press({"1"}));
  const Screen typing{layout, &pages[0],
                      std::vector<std::string>{"census5", "page 1 of 13", "go to page 1: Enter"}};
  ASSERT_TRUE(shows(server, session, typing, 2.5)) << "the typed number went";
  ASSERT_TRUE(session.press({"2", "Return"}));
  ASSERT_TRUE(shows(server, session, {layout, &pages[11], any_caption}));
  ASSERT_TRUE(session.press({"i"}));
  ASSERT_TRUE(shows(server, session,
                    {layout, &pages[11],
                     std::vector<std::string>{"census5", "page 12 of 13", "caption kept on"}}));
  ASSERT_TRUE(session.xdotool({"key", "--delay", "40", "9", "9", "Return"}));  // not a repeat
  ASSERT_TRUE(shows(server, session,
                    {layout, &pages[11],
                     std::vector<std::string>{"census5", "page 12 of 13",
                                              "no page 99: census5 has pages 1 to 13"}}));
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

// The window manager's own full screen (a desktop's shortcut) and a window resized by
// hand show the page as full screen does: centred, as large as fits, the caption's
// margin kept; back at its own size, the window shows the page exactly again. Escape
// and F leave it, as they leave the presenter's own.
TEST(FullScreenWindowManager, ItsFullScreenAndAResizeFillAsFullScreenDoes) {
  XServer server;
  Session session(server, "presenter");
  ASSERT_TRUE(start_on(server, session, "1920x1080", "census3"));
  const std::vector<RgbImage>& pages = pages_of("census3");
  ask_for_full_screen(server.display(), session.window(), true);
  ASSERT_TRUE(shows(server, session, {lay_out_screen(1920, 1080, false, true), &pages[0], any_caption}));
  // Its time up, the caption goes, as after a key.
  ASSERT_TRUE(shows(server, session, {lay_out_screen(1920, 1080, false, true), &pages[0], no_caption}));
  ask_for_full_screen(server.display(), session.window(), false);
  ASSERT_TRUE(session.shows(pages[0], 1));
  // Escape, and F, leave the window manager's full screen as they leave the presenter's.
  for (const char* key : {"Escape", "f"}) {
    SCOPED_TRACE(key);
    ask_for_full_screen(server.display(), session.window(), true);
    ASSERT_TRUE(shows(server, session, {lay_out_screen(1920, 1080, false, true), &pages[0], any_caption}));
    ASSERT_TRUE(session.press({key}));
    ASSERT_TRUE(session.shows(pages[0], 1));
  }
  ASSERT_TRUE(session.xdotool({"windowsize", "--sync", std::to_string(session.window()), "1000", "700"}));
  ASSERT_TRUE(shows(server, session, {lay_out_screen(1000, 700, false, true), &pages[0], any_caption}));
  ASSERT_TRUE(session.press({"Right", "i"}));
  ASSERT_TRUE(shows(server, session,
                    {lay_out_screen(1000, 700, false, true), &pages[1], census3_at(2, "caption kept on")}));
  ASSERT_TRUE(session.xdotool({"windowsize", "--sync", std::to_string(session.window()), "800", "600"}));
  ASSERT_TRUE(session.shows(pages[1], 2));
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

// A storm of the window manager's full-screen toggles (a shortcut held down, 20 ms
// apart) leaves the window as the last one does: at its own size after an even number,
// filling the screen after an odd one, drawn for it. The verdict waits for the window
// manager to have taken every request (the storm's, then the presenter's until a key
// has shown the next page), not for a time.
class FullScreenStorm : public ::testing::TestWithParam<int> {};

TEST_P(FullScreenStorm, EndsAsTheLastToggleLeavesIt) {
  const bool full = GetParam() % 2 == 1;
  XServer server;
  Session session(server, "presenter");
  ASSERT_TRUE(start_on(server, session, "1920x1080", "census3"));
  const std::vector<RgbImage>& pages = pages_of("census3");
  const auto settled_on = [&](int page) {
    if (full) return shows(server, session, {lay_out_screen(1920, 1080, false, true), &pages[page], any_caption});
    return session.shows(pages[page], page + 1);
  };
  toggle_full_screen(server.display(), session.window(), GetParam(), 20);
  ASSERT_TRUE(window_manager_caught_up(server.display(), session.window()));
  ASSERT_TRUE(settled_on(0));
  ASSERT_TRUE(session.press({"Right"}));
  ASSERT_TRUE(settled_on(1));
  EXPECT_EQ(window_standing(server.display(), session.window()),
            full ? "full screen 1920x1080" : "a window 800x600");
  ASSERT_TRUE(settled_on(1));
  ASSERT_TRUE(session.press({"q"}));
  EXPECT_TRUE(session.ends_with(""));
}

INSTANTIATE_TEST_SUITE_P(Toggles, FullScreenStorm, ::testing::Values(20, 21),
                         [](const auto& info) { return std::to_string(info.param) + "_toggles"; });

// --fullscreen from the start, on a 4:3 screen (the page fitted above the strip), and
// --scale for the window Escape comes back to. The page is due once the window is up:
// the wait for the window is a launch's, as every session's.
TEST(FullScreenKeys, StartsFullScreenAndLeavesForTheScaledWindow) {
  XServer server;
  ASSERT_TRUE(server.start({"-screen", "0", "3200x2400x24"}));
  Session session(server, "presenter");
  ASSERT_TRUE(session.start_any_size({presenter, "--scale", "3", "--fullscreen", "treepath"}, run_dir));
  const std::vector<RgbImage>& pages = pages_of("treepath");
  ASSERT_TRUE(shows(server, session, {lay_out_screen(3200, 2400, false, true), &pages[0],
                                      any_caption}));
  ASSERT_TRUE(session.press({"Escape"}));
  const Clock::time_point start = Clock::now();
  int width = 0, height = 0;
  for (;;) {
    window_size(server.display(), find_window_of(server.display(), session.child().pid()), width, height);
    if (width == 2400 && height == 1800) break;
    ASSERT_FALSE(passed(page_bound, start)) << "the window is " << width << "x" << height;
    usleep(10000);
  }
  ASSERT_TRUE(session.press({"q"}));
  ASSERT_TRUE(session.child().wait_for_end(exit_bound));
  EXPECT_EQ(describe_status(session.child().raw_status()), "exit status 0");
  EXPECT_EQ(session.standard_error(), "");
}

}  // namespace
