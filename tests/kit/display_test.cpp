// The display context on a real SDL Screen: the advance wait, flips and labels.
#include "tests/kit/screen_fixture.h"
#include "tests/support/fonts.h"
#include "tests/support/pages.h"
#include "tests/support/scratch.h"

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Drives the kit's display functions on an SDL Screen and judges them by the events left in the
// queue, the pixels read back, or the exit status and message of a child process. The wait cases
// push made-up events, call advance_wait and count what remains, which only works from an empty
// queue. The colour cases paint single pixels and compare the Screen's readers with known values
// or with a slower reckoning made from the words. The font cases put a bad times.ttf in a scratch
// folder and let a child process enter it, because a failure there ends the process.
SDL_Event event_of(Uint8 type) {
  SDL_Event e = {};
  e.type = type;
  if (type == SDL_KEYDOWN || type == SDL_KEYUP) e.key.keysym.sym = SDLK_SPACE;
  return e;
}

void push(std::initializer_list<Uint8> types) {
  // An ASSERT in a helper returns from the helper only, so after a failed push the calling test
  // still goes on to its wait.
  for (Uint8 t : types) {
    SDL_Event e = event_of(t);
    ASSERT_EQ(SDL_PushEvent(&e), 0);
  }
}

// Peeking leaves the events queued, so the count can be taken between two waits. It cannot exceed
// 16, the size of the buffer, so keep the rows shorter than that.
int queued_events() {
  SDL_PumpEvents();
  SDL_Event peek[16];
  return SDL_PeepEvents(peek, 16, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

class AdvanceWait : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    SDL_Event e;
    // Drops whatever opening the Screen queued; a leftover event would upset the counts or end a
    // wait early.
    while (SDL_PollEvent(&e) != 0) {
    }
    alarm(20);  // a wait that never ends fails the test instead of hanging it
  }
  // Without this the pending alarm would go off in a later test of the same process and kill it.
  void TearDown() override { alarm(0); }
};

// Each row: the events queued before the wait; it must end on the last one, leaving
// nothing behind, so none of the earlier ones ended it.
TEST_F(AdvanceWait, EndsOnAKeyPressOrAQuitRequestOnly) {
  const struct {
    const char* what;
    std::initializer_list<Uint8> events;
  } cases[] = {
      {"a key press", {SDL_KEYDOWN}},
      {"a quit request", {SDL_QUIT}},
      {"a key release, then a press", {SDL_KEYUP, SDL_KEYDOWN}},
      {"mouse motion and clicks, then a press",
       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_KEYDOWN}},
      {"focus and window events, then a quit request",
       {SDL_ACTIVEEVENT, SDL_VIDEOEXPOSE, SDL_QUIT}},
  };
  for (const auto& c : cases) {
    push(c.events);
    advance_wait();
    EXPECT_EQ(queued_events(), 0) << c.what;
  }
}

TEST_F(AdvanceWait, TwoQueuedKeyPressesTurnTwoPages) {
  push({SDL_KEYDOWN, SDL_KEYUP, SDL_KEYDOWN, SDL_KEYUP});
  advance_wait();
  // The first wait takes only the first press, leaving release, press, release. The second
  // discards that release and takes the press, leaving one.
  EXPECT_EQ(queued_events(), 3);
  advance_wait();
  EXPECT_EQ(queued_events(), 1);  // the last release stays for the next wait to discard
}

TEST_F(ScreenTest, FlipKeepsTheImageForFurtherDrawing) {
  draw_line(10, 10, 50, 10, ink);
  flip_screen();
  draw_circle(100, 100, 5, ink);
  flip_screen();
  Points expected = rows({{10, 10, 50}});
  // Drawn again over itself, the circle adds no pixel if the second flip kept it. The 40 are the
  // circle's own pixels, well clear of the line.
  draw_circle(100, 100, 5, ink);
  EXPECT_EQ(drawn().size(), expected.size() + 40);
  // A point of the line drawn before the first flip, so it has outlived both flips.
  EXPECT_TRUE(drawn().count({30, 10}));
}

using Labels = ScreenTest;

// Only glyph pixels change, and they turn black.
TEST_F(Labels, SetOnlyBlackGlyphPixelsOverWhatIsThere) {
  const Colour red = map_colour(255, 0, 0), black = map_colour(0, 0, 0);
  // A red ground tells untouched pixels from glyph ones, and any blend of red and black fails the
  // comparison with black.
  clear_screen(red);
  LabelFont font = open_label_font(30);
  draw_label(font, "ALL 24 ", 100, 200);
  int glyph_pixels = 0;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      const Colour c = get_pixel(x, y);
      if (c == red) continue;
      ASSERT_EQ(c, black) << "at (" << x << ", " << y << ")";
      EXPECT_TRUE(x >= 100 && x < 200 && y >= 200 && y < 240) << "outside the label: " << x
                                                              << ", " << y;
      ++glyph_pixels;
    }
  // Keeps the loop above from passing on a label that drew nothing.
  EXPECT_GT(glyph_pixels, 100);
  close_label_font(font);
}

TEST_F(Labels, AreCutAtTheRightAndBottomEdges) {
  LabelFont font = open_label_font(30);
  // Only 20 columns and 15 rows remain from here, too few for the four letters.
  draw_label(font, "WWWW", 780, 585);
  const Colour black = map_colour(0, 0, 0);
  int glyph_pixels = 0;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x)
      if (get_pixel(x, y) == black) {
        // A write running past the right edge would come out at the left of the next row, where x
        // is below 780.
        EXPECT_TRUE(x >= 780 && y >= 585) << "wrapped to " << x << ", " << y;
        ++glyph_pixels;
      }
  EXPECT_GT(glyph_pixels, 0);
  close_label_font(font);
}

TEST(ScreenColours, MapToTheirOwnChannels) {
  use_dummy_display();
  open_screen("kit-test", ScreenText::none);
  const struct {
    int x, r, g, b;
  } colours[] = {{0, 255, 0, 0}, {1, 0, 255, 0}, {2, 0, 0, 250}, {3, 200, 30, 90}};
  for (const auto& c : colours) {
    // A disc of radius 0 is the single pixel (x, 0), so each colour sits at its own x in the first
    // row.
    fill_disc(c.x, 0, 0, map_colour(c.r, c.g, c.b));
  }
  std::vector<std::uint8_t> rgb(screen_width * screen_height * 3);
  read_screen_rgb(rgb.data());
  std::vector<std::uint32_t> words(screen_width * screen_height);
  read_screen_colours(words.data());
  for (const auto& c : colours) {
    // Three bytes a pixel with no gap, so pixel x of the first row starts at byte 3x: pixel 3 has
    // its red at 9, green at 10 and blue at 11.
    EXPECT_EQ(rgb[c.x * 3], c.r) << "red of pixel " << c.x;
    EXPECT_EQ(rgb[c.x * 3 + 1], c.g) << "green of pixel " << c.x;
    EXPECT_EQ(rgb[c.x * 3 + 2], c.b) << "blue of pixel " << c.x;
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, with the top byte zero: (200,
    // 30, 90) reads 0xC81E5A.
    EXPECT_EQ(words[c.x], static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b))
        << "the word of pixel " << c.x;
  }
  close_screen(ScreenText::none);
}

// The colours in the order they first come and each pixel's position among them, from
// the Screen read back as words: what the Screen's indexed reading must give.
int indices_from_words(const std::vector<std::uint32_t>& words, std::vector<std::uint8_t>& indices,
                       std::vector<std::uint32_t>& palette) {
  palette.clear();
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t k = 0;
    while (k < palette.size() && palette[k] != words[i]) ++k;
    if (k == palette.size()) palette.push_back(words[i]);
    // Checked before the index is stored, since position 256 would wrap to 0 in a byte and pass
    // for the first colour.
    if (palette.size() > 256) return -1;
    indices[i] = static_cast<std::uint8_t>(k);
  }
  return static_cast<int>(palette.size());
}

// Lone pixels at the ends of rows and of the reader's blocks, a colour coming back
// after others, rows and blocks that repeat those above them, and 257 colours, which it
// refuses.
TEST(ScreenColours, IndicesInTheOrderColoursFirstCome) {
  use_dummy_display();
  open_screen("kit-test", ScreenText::none);
  const struct {
    const char* name;
    std::vector<std::array<int, 5>> pixels;  // x, y, r, g, b
  } cases[] = {
      {"one colour", {}},
      {"block ends", {{0, 0, 255, 0, 0}, {7, 0, 0, 255, 0}, {8, 0, 255, 0, 0}, {15, 3, 9, 9, 9}}},
      {"row ends", {{799, 0, 1, 2, 3}, {0, 1, 1, 2, 3}, {799, 599, 200, 30, 90}}},
      {"returning", {{3, 5, 10, 0, 0}, {4, 5, 0, 10, 0}, {5, 5, 10, 0, 0}, {6, 5, 0, 0, 10}}},
      {"rows repeated", {{5, 10, 40, 0, 0}, {5, 11, 40, 0, 0}, {5, 12, 40, 0, 0}, {6, 13, 40, 0, 0}}},
      {"block above, row unlike",
       {{20, 30, 0, 40, 0}, {21, 30, 0, 0, 40}, {20, 31, 0, 40, 0}, {21, 31, 0, 0, 40},
        {700, 31, 0, 40, 0}, {21, 32, 0, 40, 0}}},
      {"first row repeated", {{0, 0, 7, 7, 7}, {0, 1, 7, 7, 7}, {799, 1, 8, 8, 8}}},
  };
  std::vector<std::uint32_t> words(screen_width * screen_height);
  std::vector<std::uint8_t> expected(words.size()), got(words.size());
  std::vector<std::uint32_t> expected_palette;
  std::array<std::uint32_t, 256> palette{};
  for (const auto& c : cases) {
    // The ground is a colour too. It takes index 0 unless pixel (0, 0) is painted: in "block ends"
    // red is 0, the ground 1, green 2 and the last colour 3, so the count is 4.
    clear_screen(map_colour(250, 250, 250));
    for (const auto& p : c.pixels) fill_disc(p[0], p[1], 0, map_colour(p[2], p[3], p[4]));
    read_screen_colours(words.data());
    const int count = indices_from_words(words, expected, expected_palette);
    // Stops on a wrong count, since the palette comparison below covers only as many entries as
    // were expected.
    ASSERT_EQ(read_screen_indices(got.data(), palette.data()), count) << c.name;
    EXPECT_TRUE(std::equal(expected_palette.begin(), expected_palette.end(), palette.begin()))
        << c.name;
    EXPECT_TRUE(got == expected) << c.name;
  }
  // Red runs from 0 to 255, then i = 256 gives red 0 with green 1, so the 257 discs alone differ
  // from one another, whatever the last case left around them.
  for (int i = 0; i < 257; ++i) fill_disc(i, 10, 0, map_colour(i % 256, i / 256, 7));
  EXPECT_EQ(read_screen_indices(got.data(), palette.data()), -1) << "257 colours";
  close_screen(ScreenText::none);
}

// Fonts that cannot serve: each exits 1 with one line naming the program, the file,
// the folder it was looked for in, and what went wrong.
class BadFont : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    font_bytes.assign(std::istreambuf_iterator<char>(std::ifstream("times.ttf").rdbuf()), {});
    // A missing file would read as an empty string, and the truncated and damaged fonts made from
    // it would then test nothing of their own.
    ASSERT_GT(font_bytes.size(), 100000u) << "the run folder's times.ttf";
  }

  void write_font(const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // child process opens it.
    std::ofstream(dir / "times.ttf", std::ios::binary) << bytes;
  }

  std::string font_bytes;
  // Must stay declared before dir, which is initialised from it.
  ScratchFolder scratch;
  const std::filesystem::path dir = scratch.path();
};

TEST_F(BadFont, OpeningExitsWithOneLine) {
  const std::string expected =
      "^kit-test: cannot open the label font: \"times.ttf\" in " + dir.string() + ": .+; put a "
      "TrueType font there as times.ttf\n$";
  const struct {
    const char* what;
    std::string bytes;
    bool as_folder;
  } cases[] = {
      {"missing", "", false},
      {"empty", "", false},
      {"a folder", "", true},
      {"truncated", font_bytes.substr(0, 4096), false},
      {"random bytes", std::string(20000, '\x5a'), false},
  };
  for (const auto& c : cases) {
    // Clears the previous row's font, be it a file or a folder.
    std::filesystem::remove_all(dir / "times.ttf");
    if (c.as_folder) std::filesystem::create_directories(dir / "times.ttf");
    else if (std::strcmp(c.what, "missing") != 0) write_font(c.bytes);
    // The folder is changed in the child only, so the test process stays where SetUp finds the
    // good times.ttf. If chdir fails or the font opens after all, the child exits 0 and the row
    // fails.
    EXPECT_EXIT(
        {
          if (chdir(dir.c_str()) == 0) open_label_font(20);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), expected)
        << c.what;
  }
}

TEST_F(BadFont, RenderingFailureExitsLikeAnOpeningFailure) {
  write_font(with_damaged_glyphs(font_bytes));
  // The pattern asks for "cannot render", so a font already refused at opening would not match: it
  // has to open and then fail in draw_label.
  EXPECT_EXIT(
      {
        if (chdir(dir.c_str()) != 0) std::exit(0);
        LabelFont font = open_label_font(20);
        draw_label(font, "ALL ROUTES ", 300, 470);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^kit-test: cannot render a label with the font: \"times.ttf\" in " + dir.string() +
          ": .+\n$");
}

// The font GRAPHSHEETS_FONT names is the one opened, whatever the working directory
// holds: a missing one fails where it was named, though the run folder has a good one,
// and a good one serves from a folder with none.
TEST_F(BadFont, TheFontTheVariableNamesIsTheOneOpened) {
  const std::string run_folder = std::filesystem::current_path().string();
  EXPECT_EXIT(
      {
        setenv("GRAPHSHEETS_FONT", (dir / "fonts" / "label.ttf").c_str(), 1);
        open_label_font(20);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^kit-test: cannot open the label font: \"label.ttf\" in " + (dir / "fonts").string() +
          ": .+; put a TrueType font there as label.ttf\n$");
  EXPECT_EXIT(
      {
        setenv("GRAPHSHEETS_FONT", (run_folder + "/times.ttf").c_str(), 1);
        if (chdir(dir.c_str()) != 0) std::exit(2);
        LabelFont font = open_label_font(20);
        draw_label(font, "ALL ROUTES ", 300, 470);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
