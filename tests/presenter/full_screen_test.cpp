// Full screen on screens of any size, in process: where the page and the caption go,
// the sharp-then-smooth enlargement against the two steps done literally, the caption's
// words and its time on the screen, Z and I, the caption drawn only in its margin, and
// the frame exporter's picture in the README.
#include "presenter/caption.h"
#include "presenter/full_screen.h"
#include "presenter/keys.h"
#include "presenter/caption_flow.h"
#include "presenter/viewer.h"
#include "tests/presenter/state_at.h"
#include "tests/support/pages.h"
#include "tests/support/scratch.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

void PrintTo(const Area& a, std::ostream* os) {
  *os << a.width << "x" << a.height << "+" << a.x << "+" << a.y;
}

namespace {

bool overlap(const Area& a, const Area& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Area& a, int width, int height) {
  return a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height;
}

TEST(ScreenLayout, ThePageAsLargeAsFitsAndTheCaptionInTheMarginItLeaves) {
  const struct {
    int width, height;
    bool whole_pixels, caption;
    Area page;
    int factor;
    Area caption_area;
    bool beside;
  } cases[] = {
      // Wide screens: the page fills the height, the caption beside it.
      {1920, 1080, false, true, {240, 0, 1440, 1080}, 0, {0, 0, 240, 1080}, true},
      {1366, 768, false, true, {171, 0, 1024, 768}, 0, {0, 0, 171, 768}, true},
      {1920, 1200, false, true, {160, 0, 1600, 1200}, 2, {0, 0, 160, 1200}, true},  // whole
      {3840, 2160, false, true, {480, 0, 2880, 2160}, 0, {0, 0, 480, 2160}, true},
      // Whole pixels only: the largest whole factor, centred.
      {1920, 1080, true, true, {560, 240, 800, 600}, 1, {0, 240, 560, 600}, true},
      {3840, 2160, true, true, {720, 180, 2400, 1800}, 3, {0, 180, 720, 1800}, true},
      // 4:3 and taller: no margin beside, so the page is fitted above a strip.
      {1024, 768, false, true, {34, 0, 956, 717}, 0, {0, 717, 1024, 51}, false},
      {1280, 1024, false, true, {2, 0, 1276, 957}, 0, {0, 957, 1280, 67}, false},
      {1600, 1200, false, true, {52, 0, 1496, 1122}, 0, {0, 1122, 1600, 78}, false},
      // Too short for the page at factor 1 and a strip: no caption.
      {800, 600, true, true, {0, 0, 800, 600}, 1, {}, false},
      // A margin below wide enough already: the page stays centred.
      {1024, 768, true, true, {112, 84, 800, 600}, 1, {0, 684, 1024, 84}, false},
      // No caption: the whole screen for the page.
      {1024, 768, false, false, {0, 0, 1024, 768}, 0, {}, false},
      {1600, 1200, false, false, {0, 0, 1600, 1200}, 2, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.whole_pixels ? " whole pixels" : " filled") + (c.caption ? "" : " no caption"));
    const ScreenLayout l = lay_out_screen(c.width, c.height, c.whole_pixels, c.caption);
    EXPECT_EQ(l.page, c.page);
    EXPECT_EQ(l.factor, c.factor);
    EXPECT_EQ(l.caption, c.caption_area);
    EXPECT_EQ(l.beside, c.beside);
  }
}

// On every size from a small projector's to 4K: the page at 4:3 (or a whole factor)
// on the screen, the caption's margin on the screen and off the page, its letters
// large enough to read, and no larger page possible with that margin.
TEST(ScreenLayout, HoldsOnEveryScreen) {
  for (int width = 800; width <= 3840; width += 37)
    for (int height = 600; height <= 2400; height += 29)
      for (bool whole : {false, true}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + (whole ? " whole" : ""));
        const ScreenLayout l = lay_out_screen(width, height, whole, true);
        ASSERT_TRUE(inside(l.page, width, height)) << ::testing::PrintToString(l.page);
        ASSERT_EQ(l.page.width * 3, l.page.height * 4);
        if (whole) {
          ASSERT_GE(l.factor, 1);
        }
        if (l.factor > 0) {
          ASSERT_EQ(l.page.width, 800 * l.factor);
        }
        if (whole && height < 600 + 3 * l.text_size) continue;  // no room for a caption
        ASSERT_GT(l.caption.width * l.caption.height, 0);
        ASSERT_TRUE(inside(l.caption, width, height));
        ASSERT_FALSE(overlap(l.caption, l.page));
        ASSERT_GE(l.text_size, 14);
        const ScreenLayout bare = lay_out_screen(width, height, whole, false);
        ASSERT_LE(l.page.width, bare.page.width);
        if (l.beside) {
          ASSERT_EQ(l.page, bare.page) << "a margin beside the page costs it nothing";
        }
      }
}

// 32-bit words whose four bytes vary independently, like a page's colours and more.
std::vector<std::uint32_t> pattern(int width, int height) {
  std::vector<std::uint32_t> words(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      words[static_cast<std::size_t>(y) * width + x] =
          static_cast<std::uint32_t>(((x * 37 + y * 11) % 256) | ((x * y) % 256) << 8 |
                                     ((x ^ y) * 5 % 256) << 16 | ((x + 3 * y) % 7 * 40) << 24);
  return words;
}

// The two steps done literally: `from` enlarged by nearest neighbour to the next whole
// factor at or above the size, then every pixel of the result the mean, over the area
// it covers, of the enlarged pixels, in floating point.
std::vector<std::uint32_t> two_steps(const std::vector<std::uint32_t>& from, int n_x, int n_y,
                                     int m_x, int m_y) {
  const int fx = std::max(1, (m_x + n_x - 1) / n_x), fy = std::max(1, (m_y + n_y - 1) / n_y);
  const int ex = n_x * fx, ey = n_y * fy;
  std::vector<std::uint32_t> big(static_cast<std::size_t>(ex) * ey);
  for (int y = 0; y < ey; ++y)
    for (int x = 0; x < ex; ++x) big[static_cast<std::size_t>(y) * ex + x] = from[(y / fy) * n_x + x / fx];
  std::vector<std::uint32_t> out(static_cast<std::size_t>(m_x) * m_y);
  const double sx = static_cast<double>(ex) / m_x, sy = static_cast<double>(ey) / m_y;
  for (int oy = 0; oy < m_y; ++oy)
    for (int ox = 0; ox < m_x; ++ox) {
      double sum[4] = {0, 0, 0, 0};
      const double x0 = ox * sx, x1 = (ox + 1) * sx, y0 = oy * sy, y1 = (oy + 1) * sy;
      for (int y = static_cast<int>(y0); y < ey && y < y1; ++y)
        for (int x = static_cast<int>(x0); x < ex && x < x1; ++x) {
          const double w = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                           (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
          const std::uint32_t p = big[static_cast<std::size_t>(y) * ex + x];
          for (int c = 0; c < 4; ++c) sum[c] += w * (p >> (8 * c) & 0xff);
        }
      std::uint32_t word = 0;
      for (int c = 0; c < 4; ++c)
        word |= static_cast<std::uint32_t>(std::lround(sum[c] / (sx * sy))) << (8 * c);
      out[static_cast<std::size_t>(oy) * m_x + ox] = word;
    }
  return out;
}

// The largest difference of one channel between two pictures of the same size.
int largest_difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (int c = 0; c < 4; ++c)
      most = std::max(most, std::abs(static_cast<int>(a[i] >> (8 * c) & 0xff) -
                                     static_cast<int>(b[i] >> (8 * c) & 0xff)));
  return most;
}

TEST(ScaleSmoothly, IsTheTwoStepsWithinOneLevel) {
  const struct {
    int n_x, n_y, m_x, m_y;
  } cases[] = {
      {800, 600, 1440, 1080}, {800, 600, 1024, 768}, {800, 600, 956, 717}, {800, 600, 2880, 2160},
      {800, 600, 400, 300},   {800, 600, 801, 601},  {7, 5, 11, 9},        {13, 7, 5, 3},
      {3, 3, 3, 3},           {5, 4, 16, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n_x) + "x" + std::to_string(c.n_y) + " to " + std::to_string(c.m_x) +
                 "x" + std::to_string(c.m_y));
    const std::vector<std::uint32_t> from = pattern(c.n_x, c.n_y);
    // Written into a larger picture, with rows longer than the result's and its edge kept.
    const int stride = c.m_x + 3;
    std::vector<std::uint32_t> to(static_cast<std::size_t>(stride) * c.m_y, 0xdeadbeef);
    scale_smoothly(from.data(), c.n_x, c.n_x, c.n_y, to.data(), stride, c.m_x, c.m_y);
    std::vector<std::uint32_t> result;
    for (int y = 0; y < c.m_y; ++y) {
      for (int x = 0; x < c.m_x; ++x) result.push_back(to[static_cast<std::size_t>(y) * stride + x]);
      for (int x = c.m_x; x < stride; ++x)
        ASSERT_EQ(to[static_cast<std::size_t>(y) * stride + x], 0xdeadbeefu) << "past row " << y;
    }
    EXPECT_LE(largest_difference(result, two_steps(from, c.n_x, c.n_y, c.m_x, c.m_y)), 1);
  }
}

// A whole factor is the nearest-neighbour enlargement exactly: every pixel a square.
TEST(ScaleSmoothly, AtAWholeFactorIsSharpSquares) {
  for (int factor : {1, 2, 3}) {
    const std::vector<std::uint32_t> from = pattern(40, 30);
    std::vector<std::uint32_t> to(40 * factor * 30 * factor);
    scale_smoothly(from.data(), 40, 40, 30, to.data(), 40 * factor, 40 * factor, 30 * factor);
    for (int y = 0; y < 30 * factor; ++y)
      for (int x = 0; x < 40 * factor; ++x)
        ASSERT_EQ(to[y * 40 * factor + x], from[(y / factor) * 40 + x / factor]) << x << ", " << y;
  }
}

// A deck of one program whose last page is, or is not, the page before it again.
DeckProgram program_with_pages(const char* name, int pages, const char* report, bool held) {
  DeckProgram p = deck_program(name, pages, report);
  for (int i = 0; i < pages; ++i) p.rendered.pages[i].indices.assign(4, static_cast<std::uint8_t>(i));
  if (held && pages > 1) p.rendered.pages.back() = p.rendered.pages[pages - 2];
  return p;
}

TEST(Caption, SaysWhereYouAreAndWhyAHeldPageIsTheSame) {
  const DeckProgram census = program_with_pages("census5", 13, "728 ", true);
  const DeckProgram summary =
      program_with_pages("census5-summary", 13, "N=5  \nNumber of connected graphs: 728 ", true);
  const DeckProgram k6 = program_with_pages("k6paths", 1, "65   65   65.2  ", false);
  const DeckProgram grid = program_with_pages("gridroutes", 21, "", false);
  PresenterState typing = at(0, 2);
  typing.typed = 99, typing.typed_digits = 2;
  PresenterState refused = at(0, 12);
  refused.refused = 99;
  const struct {
    const DeckProgram& program;
    PresenterState state;
    std::string notice;
    std::vector<std::string> items;
  } cases[] = {
      {census, at(0, 0), "", {"census5", "page 1 of 13"}},
      {census, at(0, 12), "", {"census5", "page 13 of 13", "728", "the count, printed while this page is held"}},
      {summary, at(0, 12), "",
       {"census5-summary", "page 13 of 13", "N=5; Number of connected graphs: 728",
        "the count, printed while this page is held"}},
      {k6, at(0, 0), "", {"k6paths", "page 1 of 1", "65 65 65.2"}},
      {grid, at(0, 20), "", {"gridroutes", "page 21 of 21"}},
      {census, typing, "", {"census5", "page 3 of 13", "go to page 99: Enter"}},
      {census, refused, "",
       {"census5", "page 13 of 13", "728", "the count, printed while this page is held",
        "no page 99: census5 has pages 1 to 13"}},
      {grid, at(0, 1), "caption kept on", {"gridroutes", "page 2 of 21", "caption kept on"}},
  };
  for (const auto& c : cases) EXPECT_EQ(caption_items(c.program.rendered, c.state, c.notice), c.items);
}

TEST(Caption, ShowsForItsTimeAfterEachPressAndWhileANumberIsTyped) {
  PresenterState typing = at(0, 0);
  typing.typed = 4, typing.typed_digits = 1;
  PresenterState on = at(0, 0), off = at(0, 0);
  on.caption = CaptionMode::kept_on;
  off.caption = CaptionMode::kept_off;
  PresenterState off_typing = off;
  off_typing.typed_digits = 1;
  const std::uint32_t wrap = 0xffffff00;  // the clock about to wrap round
  const struct {
    PresenterState state;
    std::uint32_t pressed_at, now;
    bool shown;
    int left;
  } cases[] = {
      {at(0, 0), 5000, 5000, true, 2000},   {at(0, 0), 5000, 6999, true, 1},
      {at(0, 0), 5000, 7000, false, -1},    {at(0, 0), 5000, 60000, false, -1},
      {at(0, 0), wrap, wrap + 1000, true, 1000}, {at(0, 0), wrap, wrap + 2000, false, -1},
      {typing, 5000, 60000, true, -1},      {on, 5000, 60000, true, -1},
      {on, 5000, 5000, true, -1},           {off, 5000, 5000, false, -1},
      {off_typing, 5000, 5000, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.now - c.pressed_at) + " ms after the press");
    EXPECT_EQ(caption_shown(c.state, c.pressed_at, c.now), c.shown);
    EXPECT_EQ(caption_time_left(c.state, c.pressed_at, c.now), c.left);
  }
}

Input typed(char c) {
  Input input;
  input.kind = InputKind::key;
  input.name = std::string(1, c);
  input.character = c;
  return input;
}

// Z between filling the screen and whole pixels; I from "after each turn" to kept on,
// kept off and back; each press counted, so that the caption shows again; the words
// each change leaves in the title and the caption.
TEST(Caption, ZAndIChangeTheFullScreenAndSaySo) {
  const std::vector<DeckProgram> deck = {program_with_pages("census3", 2, "4 ", true)};
  PresenterState s;
  const struct {
    char key;
    bool whole_pixels;
    CaptionMode caption;
    std::string notice;
  } presses[] = {
      {'z', true, CaptionMode::after_each_turn, "full screen: whole pixels only"},
      {'z', false, CaptionMode::after_each_turn, "full screen: fill the screen"},
      {'i', false, CaptionMode::kept_on, "caption kept on"},
      {'i', false, CaptionMode::kept_off, "caption kept off"},
      {'i', false, CaptionMode::after_each_turn, "caption after each turn"},
      {'n', false, CaptionMode::after_each_turn, ""},
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(std::string("after ") + p.key);
    const PresenterState next = step(deck, s, typed(p.key));
    EXPECT_EQ(next.whole_pixels, p.whole_pixels);
    EXPECT_EQ(next.caption, p.caption);
    EXPECT_EQ(next.presses, s.presses + 1);
    EXPECT_EQ(mode_notice(s, next), p.notice);
    s = next;
  }
  EXPECT_EQ(s.page, 1) << "N still turns the page";
  Input shift;
  shift.kind = InputKind::key;
  shift.modifier = true;
  EXPECT_EQ(step(deck, s, shift).presses, s.presses) << "a modifier alone is no press";
}

constexpr Uint32 red_mask = 0xff0000, green_mask = 0xff00, blue_mask = 0xff;

std::uint32_t rgb_at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] & 0xffffff;
}

class CaptionDrawn : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
  void TearDown() override { TTF_Quit(); }
};

// Drawn on a screen of another colour: inside its margin the border's colour and ink,
// over as many rows as its lines need; outside the margin, nothing touched.
TEST_F(CaptionDrawn, OnlyInItsMargin) {
  const std::vector<std::string> long_items = {
      "census5-summary", "page 13 of 13", "N=5; Number of connected graphs: 728",
      "the count, printed while this page is held", "no page 99999: census5-summary has pages 1 to 13"};
  for (const auto& [width, height] : {std::pair{1920, 1080}, {1366, 768}, {1024, 768}, {1920, 1200}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const ScreenLayout l = lay_out_screen(width, height, false, true);
    TTF_Font* font = TTF_OpenFont("times.ttf", l.text_size);
    ASSERT_NE(font, nullptr) << "times.ttf in the working directory";
    SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, red_mask, green_mask, blue_mask, 0);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 1, 2, 3));
    draw_caption(screen, l, long_items, font);
    std::set<int> inked_rows;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool in_margin = x >= l.caption.x && x < l.caption.x + l.caption.width &&
                               y >= l.caption.y && y < l.caption.y + l.caption.height;
        const std::uint32_t c = rgb_at(screen, x, y);
        if (!in_margin) {
          ASSERT_EQ(c, 0x010203u) << "drawn outside the margin at " << x << ", " << y;
        } else if (c != border_rgb) {
          inked_rows.insert(y);
        }
      }
    const int lines = static_cast<int>(inked_rows.size()) / (l.text_size / 2);
    EXPECT_GE(lines, l.beside ? 8 : 2) << "too few lines of text for five long items";
    // Taken away again: the margin all border.
    draw_caption(screen, l, {}, font);
    for (int y = l.caption.y; y < l.caption.y + l.caption.height; ++y)
      for (int x = l.caption.x; x < l.caption.x + l.caption.width; ++x)
        ASSERT_EQ(rgb_at(screen, x, y), border_rgb) << x << ", " << y;
    SDL_FreeSurface(screen);
    TTF_CloseFont(font);
  }
}

const std::string bin = BIN_DIR;
const std::string source = SOURCE_DIR;
const std::string readme_picture = "docs/gallery/full-screen-1920x1080.png";

// The README's full-screen picture is a fresh frame, to the pixel, and the README's
// teachers' section shows it.
TEST(FrameExport, TheReadmePictureIsAFreshFrame) {
  const ScratchFolder scratch;
  const std::string fresh = scratch.path() + "/frame.png";
  const CommandResult r = run_command({bin + "/presenter-frame", "gridroutes", "2", "1920x1080", fresh});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  RgbImage committed, exported;
  std::string error;
  ASSERT_TRUE(read_png(source + "/" + readme_picture, committed, error)) << error;
  ASSERT_TRUE(read_png(fresh, exported, error)) << error;
  EXPECT_TRUE(same_pixels(committed, exported, "gallery-full-screen"))
      << readme_picture << " is stale; refresh it from build/run with ../bin/presenter-frame "
      << "gridroutes 2 1920x1080 ../../" << readme_picture;
  const std::string text = read_file(source + "/README.md");
  const std::size_t section = text.find("\n## Presenting to a class\n");
  const std::size_t next = text.find("\n## ", section + 1);
  ASSERT_NE(section, std::string::npos);
  EXPECT_NE(text.substr(section, next - section).find("<img src=\"" + readme_picture + "\""),
            std::string::npos)
      << "the teachers' section does not show " << readme_picture;
}

TEST(FrameExport, RefusesWhatItCannotDrawInOneLine) {
  const std::string usage = "usage: presenter-frame PROGRAM PAGE WIDTHxHEIGHT FILE.png";
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{}, usage},
      {{"census6", "1", "1920x1080", "f.png"},
       "unknown program \"census6\"; the programs are " + std::string(program_names())},
      {{"census3", "3", "1920x1080", "f.png"}, "no page 3: census3 has pages 1 to 2"},
      {{"census3", "0", "1920x1080", "f.png"}, "PAGE takes a page number from 1 (not \"0\")"},
      {{"census3", "1", "1920", "f.png"}, "the screen's size is WIDTHxHEIGHT, as 1920x1080; " + usage},
      {{"census3", "1", "x1080", "f.png"}, "the screen's size is WIDTHxHEIGHT, as 1920x1080; " + usage},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{bin + "/presenter-frame"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult r = run_command(argv);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(r.err, "presenter-frame: " + c.error + "\n");
    EXPECT_EQ(r.out, "");
  }  // Away from times.ttf the caption cannot be drawn: said, and no file written.
  const ScratchFolder elsewhere;
  const CommandResult r = run_command({bin + "/presenter-frame", "census3", "1", "1920x1080", "f.png"},
                                      {.folder = elsewhere.path()});
  EXPECT_EQ(r.status, 1);
  const std::string opening =
      "presenter-frame: cannot open the label font: \"times.ttf\" in " + elsewhere.path() + ": ";
  EXPECT_EQ(r.err.rfind(opening, 0), 0u) << r.err;
  EXPECT_TRUE(r.err.ends_with("; put a TrueType font there as times.ttf\n")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_FALSE(std::filesystem::exists(elsewhere.path() + "/f.png"));
}

}  // namespace
