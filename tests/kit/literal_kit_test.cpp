// The kit's plain and thick lines against the literal rendering of the same calls (its
// clipped lines, circles and discs are the literal ones): thousands of random calls from a fixed seed,
// each drawn both ways into its own real SDL Screen over padded memory, and every word
// compared, the padding included. Then every program drawn whole by the kit against the
// exporter built to draw literally, page by page.
#include "kit/harness.h"
#include "kit/kit.h"
#include "kit/literal.h"
#include "tests/support/pages.h"
#include "tests/support/scratch.h"
#include "programs/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int pitch_words = screen_width + 3;  // padded rows: a write past a row shows
constexpr std::uint32_t padding = 0xdeadbeef;

enum class Routine { line, thick, thick_clipped };

const char* name_of(Routine r) {
  switch (r) {
    case Routine::line: return "draw_line";
    case Routine::thick: return "draw_thick_line";
    case Routine::thick_clipped: return "draw_thick_line_clipped";
  }
  return "?";
}

// One call: a segment (x1, y1, x2, y2), with half-width w for a thick line.
struct Call {
  Routine routine;
  int x1, y1, x2, y2, w;
  int colour;  // which of the two inks
};

std::string describe(const Call& c) {
  std::ostringstream s;
  s << name_of(c.routine) << "(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2
    << (c.routine != Routine::line ? ", w " + std::to_string(c.w) : "") << ")";
  return s.str();
}

void draw_with_kit(const Call& c, Colour colour) {
  switch (c.routine) {
    case Routine::line: draw_line(c.x1, c.y1, c.x2, c.y2, colour); break;
    case Routine::thick: draw_thick_line(c.x1, c.y1, c.x2, c.y2, c.w, colour); break;
    case Routine::thick_clipped:
      draw_thick_line_clipped(c.x1, c.y1, c.x2, c.y2, c.w, colour);
      break;
  }
}

void draw_literally(const Call& c, Colour colour) {
  switch (c.routine) {
    case Routine::line: literal::draw_line(c.x1, c.y1, c.x2, c.y2, colour); break;
    case Routine::thick: literal::draw_thick_line(c.x1, c.y1, c.x2, c.y2, c.w, colour); break;
    case Routine::thick_clipped:
      literal::draw_thick_line_clipped(c.x1, c.y1, c.x2, c.y2, c.w, colour);
      break;
  }
}

// A fixed seed and our own mapping of its numbers, so every run draws the same cases.
class Cases {
 public:
  explicit Cases(unsigned seed) : rng_(seed) {}
  int pick(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<unsigned>(hi - lo + 1)); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  // A step of about `reach` pixels in any direction; now and then exactly along an axis
  // or a diagonal, or one off a diagonal, where the walks change case.
  std::pair<int, int> step(int reach) {
    int dx = pick(-reach, reach), dy = pick(-reach, reach);
    switch (pick(0, 7)) {
      case 0: dx = 0; break;
      case 1: dy = 0; break;
      case 2: dy = chance(50) ? dx : -dx; break;
      case 3: dy = (chance(50) ? dx : -dx) + (chance(50) ? 1 : -1); break;
      default: break;
    }
    return {dx, dy};
  }

  int reach() {
    static constexpr int reaches[] = {1, 2, 3, 9, 12, 39, 60, 180, 450};
    return reaches[pick(0, 8)];
  }

  // Both ends at least `margin` pixels inside every edge.
  Call inside(Routine r, int margin, int w) {
    while (true) {
      const int x1 = pick(margin, screen_width - 1 - margin);
      const int y1 = pick(margin, screen_height - 1 - margin);
      const auto [dx, dy] = step(reach());
      const int x2 = x1 + dx, y2 = y1 + dy;
      if (x2 >= margin && x2 < screen_width - margin && y2 >= margin &&
          y2 < screen_height - margin)
        return {r, x1, y1, x2, y2, w, pick(0, 1)};
    }
  }

  // Anywhere around the Screen, ends on it or off it; some cross it from far away.
  Call anywhere(Routine r, int w) {
    const int x1 = pick(-150, screen_width + 150), y1 = pick(-150, screen_height + 150);
    const auto [dx, dy] = chance(10) ? std::pair{pick(-1500, 1500), pick(-1500, 1500)}
                                     : step(reach());
    return {r, x1, y1, x1 + dx, y1 + dy, w, pick(0, 1)};
  }

  // Along an axis, either way, both ends at least `margin` pixels inside every edge.
  Call along_axis(Routine r, int margin, int w) {
    const int length = chance(70) ? pick(1, 40) : pick(41, 500);
    const bool across = chance(50);  // along x, else along y
    const int extent = across ? screen_width : screen_height;
    const int span = std::min(length, extent - 1 - 2 * margin);
    const int from = pick(margin, extent - 1 - margin - span);
    int a1 = from, a2 = from + span;
    if (chance(50)) std::swap(a1, a2);
    const int other = pick(margin, (across ? screen_height : screen_width) - 1 - margin);
    return across ? Call{r, a1, other, a2, other, w, pick(0, 1)}
                  : Call{r, other, a1, other, a2, w, pick(0, 1)};
  }

  // The same call moved along y (or x), both ends still `margin` pixels inside.
  Call moved_along_y(Call c, int margin) {
    const int dy = c.y2 - c.y1;
    c.y1 = pick(margin - std::min(0, dy), screen_height - 1 - margin - std::max(0, dy));
    c.y2 = c.y1 + dy;
    return c;
  }
  Call moved_along_x(Call c, int margin) {
    const int dx = c.x2 - c.x1;
    c.x1 = pick(margin - std::min(0, dx), screen_width - 1 - margin - std::max(0, dx));
    c.x2 = c.x1 + dx;
    return c;
  }

 private:
  std::mt19937 rng_;
};

// Two Screens over padded memory: one drawn by the kit, one literally.
class KitAgainstLiteral : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    use_dummy_display();
    open_screen("literal-kit-test", ScreenText::none);
  }
  static void TearDownTestSuite() { close_screen(ScreenText::none); }

  void SetUp() override {
    white = map_colour(255, 255, 255);
    inks[0] = map_colour(200, 30, 90);
    inks[1] = map_colour(20, 160, 240);
    make_blank();
  }

  // White rows with their padding, made once and copied in a block for each clear.
  void make_blank() {
    blank.resize(kit_memory.size());
    for (int y = 0; y < screen_height; ++y) {
      std::uint32_t* row = blank.data() + static_cast<std::size_t>(y) * pitch_words;
      std::fill(row, row + screen_width, white);
      std::fill(row + screen_width, row + pitch_words, padding);
    }
  }

  void clear_both() {
    kit_memory = blank;
    literal_memory = blank;
  }

  void draw_both(const Call& c) {
    draw_into_memory(kit_memory.data(), pitch_words * 4);
    draw_with_kit(c, inks[c.colour]);
    draw_into_memory(literal_memory.data(), pitch_words * 4);
    draw_literally(c, inks[c.colour]);
  }

  RgbImage image_of(std::vector<std::uint32_t>& memory) {
    draw_into_memory(memory.data(), pitch_words * 4);
    RgbImage image{screen_width, screen_height,
                   std::vector<std::uint8_t>(screen_width * screen_height * 3)};
    read_screen_rgb(image.rgb.data());
    return image;
  }

  // Every word the same, padding included; otherwise the first differing pixel, and
  // the two images written out.
  ::testing::AssertionResult same_memory(const std::string& what) {
    // One block compare for the usual case; the word-by-word walk only to name a fault.
    if (kit_memory == literal_memory) return ::testing::AssertionSuccess();
    for (std::size_t i = 0; i < kit_memory.size(); ++i) {
      if (kit_memory[i] == literal_memory[i]) continue;
      const int x = static_cast<int>(i % pitch_words), y = static_cast<int>(i / pitch_words);
      if (x >= screen_width)
        return ::testing::AssertionFailure()
               << what << ": the row padding after (" << screen_width - 1 << ", " << y
               << ") was written";
      const RgbImage literal = image_of(literal_memory);
      return same_pixels(image_of(kit_memory), literal, "literal-kit") << " after " << what;
    }
    return ::testing::AssertionSuccess();
  }

  // Each call on cleared Screens; stops at the first that differs.
  void expect_each_alike(Cases& cases, int count, const std::function<Call(Cases&)>& make) {
    for (int i = 0; i < count; ++i) {
      const Call c = make(cases);
      clear_both();
      draw_both(c);
      ASSERT_TRUE(same_memory(describe(c))) << "case " << i;
    }
  }

  std::vector<std::uint32_t> kit_memory =
      std::vector<std::uint32_t>(static_cast<std::size_t>(pitch_words) * screen_height);
  std::vector<std::uint32_t> literal_memory = kit_memory;
  std::vector<std::uint32_t> blank;
  Colour white = 0;
  Colour inks[2] = {};
};

// Every direction, now and then along an axis, where the kit draws a span.
TEST_F(KitAgainstLiteral, Lines) {
  Cases cases(1);
  expect_each_alike(cases, 1500, [](Cases& k) {
    return k.chance(30) ? k.along_axis(Routine::line, 0, 0) : k.inside(Routine::line, 0, 0);
  });
}

// Every direction, half-widths 1 to 4, segments from one pixel to longer than the kit
// keeps sample times for.
TEST_F(KitAgainstLiteral, ThickLines) {
  Cases cases(4);
  expect_each_alike(cases, 1500, [](Cases& k) {
    const int w = k.pick(1, 4);
    return k.inside(Routine::thick, w + 1, w);
  });
}

TEST_F(KitAgainstLiteral, ClippingThickLinesOnAndOffTheScreen) {
  Cases cases(5);
  expect_each_alike(cases, 1500, [](Cases& k) {
    const int w = k.pick(1, 4);
    return k.chance(30) ? k.inside(Routine::thick_clipped, w + 1, w)
                        : k.anywhere(Routine::thick_clipped, w);
  });
}

// Few segments drawn many times over, in both inks, both variants and every half-width,
// onto one Screen: the same steps at the same places, as the programs draw them. What
// the kit remembers from one call must never leak into another.
TEST_F(KitAgainstLiteral, RepeatedSegmentsDrawnOverEachOther) {
  Cases cases(6);
  std::vector<Call> pool;
  for (int i = 0; i < 40; ++i) pool.push_back(cases.inside(Routine::thick, 5, 0));
  clear_both();
  for (int i = 0; i < 3000; ++i) {
    Call c = pool[cases.pick(0, static_cast<int>(pool.size()) - 1)];
    c.routine = cases.chance(50) ? Routine::thick : Routine::thick_clipped;
    c.w = cases.pick(1, 4);
    c.colour = cases.pick(0, 1);
    if (cases.chance(20)) std::swap(c.x1, c.x2), std::swap(c.y1, c.y2);
    draw_both(c);
    if (i % 100 == 99) {
      ASSERT_TRUE(same_memory("call " + std::to_string(i) + ", " + describe(c)));
    }
  }
}

// Bands along an axis, the gridroutes kind, of every length from one pixel to longer
// than the kit keeps sample times for, either way, in both variants. Each is drawn once,
// then again on cleared Screens: the second call goes by what the first left in the
// caches, where the plain variant at half-width 1 draws its strokes as spans.
TEST_F(KitAgainstLiteral, BandsAlongAnAxisDrawnASecondTime) {
  Cases cases(7);
  for (int i = 0; i < 1500; ++i) {
    const int w = cases.chance(60) ? 1 : cases.pick(2, 4);
    const Routine r = cases.chance(70) ? Routine::thick : Routine::thick_clipped;
    const int margin = r == Routine::thick || cases.chance(50) ? w + 1 : 0;
    const Call c = cases.along_axis(r, margin, w);
    clear_both();
    draw_both(c);
    clear_both();
    draw_both(c);
    ASSERT_TRUE(same_memory(describe(c) + ", drawn a second time")) << "case " << i;
  }
}

// A band whose track along one axis is kept from another band with the same ends and
// steps on that axis, while its track along the other must be traced and kept: keeping
// it must leave alone the kept track the band is being drawn from, even where the two
// keys fall in the same slot of the cache, as the axes of (100, 168) to (103, 171) do.
TEST_F(KitAgainstLiteral, BandsSharingAnAxisTrackWithAnother) {
  Cases cases(8);
  std::vector<std::pair<Call, Call>> pairs = {
      {{Routine::thick, 300, 168, 303, 171, 1, 0}, {Routine::thick, 100, 168, 103, 171, 1, 1}}};
  for (int i = 0; i < 1500; ++i) {
    const int w = cases.pick(1, 4);
    const Call band = cases.inside(cases.chance(50) ? Routine::thick : Routine::thick_clipped,
                                   w + 1, w);
    pairs.push_back({cases.chance(50) ? cases.moved_along_y(band, w + 1)
                                      : cases.moved_along_x(band, w + 1),
                     band});
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& [first, band] = pairs[i];
    draw_both(first);
    draw_both(first);
    clear_both();
    draw_both(band);
    ASSERT_TRUE(same_memory(describe(band) + " after " + describe(first))) << "pair " << i;
  }
}

// The pages and output of `program` as export-pages-literal writes them: the exporter
// built a second time, with the literal rendering as the kit's raster routines.
struct LiteralExport {
  CommandResult result;
  std::vector<RgbImage> pages;
  std::string error;  // a page that could not be read
};

LiteralExport export_literally(const char* program, const std::string& folder) {
  LiteralExport e;
  e.result = run_command({BIN_DIR "/export-pages-literal", program, folder});
  for (int page = 1;; ++page) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%02d.png", page);
    const std::string path = folder + name;
    if (!std::filesystem::exists(path)) break;
    RgbImage image;
    if (!read_png(path, image, e.error)) break;
    e.pages.push_back(std::move(image));
  }
  return e;
}

// A comparison with the literal build holds only if that build does draw literally: the
// thick line's fast path, known by what it remembers, is in the product's exporter and
// not in the second build.
TEST(WholePrograms, OnlyTheProductsExporterHoldsTheFastThickLine) {
  const auto holds_fast_path = [](const std::string& tool) {
    const CommandResult r = run_command({"nm", "-C", BIN_DIR "/" + tool});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.find("(anonymous namespace)::thick_line_memory") != std::string::npos;
  };
  EXPECT_TRUE(holds_fast_path("export-pages"));
  EXPECT_FALSE(holds_fast_path("export-pages-literal"));
}

// Every program shows the same pages and writes the same output drawn by the kit, here,
// as drawn literally by the second build of the exporter.
TEST(WholePrograms, DrawTheSamePagesWithTheKitAndLiterally) {
  const ScratchFolder scratch;
  for (const Program& p : all_programs()) {
    const ProgramRun kit = run_program(p.run);
    const LiteralExport literal = export_literally(p.name, scratch.path() + "/" + p.name);
    EXPECT_EQ(kit.status, 0) << p.name;
    EXPECT_EQ(literal.result.status, 0) << p.name << ": " << literal.result.err;
    EXPECT_EQ(literal.error, "") << p.name;
    EXPECT_EQ(kit.output, literal.result.out) << p.name;
    ASSERT_EQ(kit.pages.size(), literal.pages.size()) << p.name;
    ASSERT_FALSE(kit.pages.empty()) << p.name;
    for (std::size_t i = 0; i < kit.pages.size(); ++i)
      EXPECT_TRUE(same_pixels(kit.pages[i], literal.pages[i],
                              std::string(p.name) + "-page-" + std::to_string(i + 1)));
  }
}

}  // namespace
