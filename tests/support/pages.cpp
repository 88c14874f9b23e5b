// Capturing headless runs and comparing pages.
#include "tests/support/pages.h"

#include "kit/harness.h"
#include "kit/kit.h"
#include "pages/headless.h"
#include "pages/pages.h"
#include "programs/registry.h"

// Captures what drawing code puts on the screen as RgbImage pages, and lets tests sample, count
// and compare their pixels. run_program records a whole program, while draw_alone wraps a single
// drawing in run_alone and records that. The drawing and its text mode reach run_alone through two
// shared variables, so calls to draw_alone must not overlap. same_pixels compares two pages and
// leaves pictures on disk when they differ.
ProgramRun run_program(int (*run)()) {
  ProgramRun result;
  std::string error;
  const bool captured = run_capturing_output(
      run,
      [&](std::size_t output_bytes) {
        RgbImage page{screen_width, screen_height,
                      std::vector<std::uint8_t>(screen_width * screen_height * 3)};
        read_screen_rgb(page.rgb.data());
        result.pages.push_back(std::move(page));
        // Pages and byte counts are pushed together, so the same index in both means the same
        // wait.
        result.output_at_wait.push_back(output_bytes);
      },
      result.status, result.output, error);
  EXPECT_TRUE(captured) << error;
  return result;
}

namespace {

// run_headless takes a plain function: the drawing to do is handed over here.
const std::function<void()>* alone_draw = nullptr;
ScreenText alone_text = ScreenText::none;

int run_alone() {
  open_screen("graphsheets-test", alone_text);
  clear_screen(map_colour(255, 255, 255));
  (*alone_draw)();
  flip_screen();
  // The page is read at this wait, so it must come after the flip and before the screen closes.
  advance_wait();
  close_screen(alone_text);
  return 0;
}

}  // namespace

RgbImage draw_alone(ScreenText text, const std::function<void()>& draw) {
  alone_draw = &draw;
  alone_text = text;
  RgbImage image{screen_width, screen_height,
                 std::vector<std::uint8_t>(screen_width * screen_height * 3)};
  run_headless(run_alone, [&](int) { read_screen_rgb(image.rgb.data()); });
  // The function is the caller's and may be gone after this call, so no pointer to it is kept.
  alone_draw = nullptr;
  return image;
}

void PrintTo(const Program* program, std::ostream* os) { *os << program->name; }

std::string test_name_for(const char* program) {
  std::string name = program;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

Rgb pixel_at(const RgbImage& page, int x, int y) {
  const std::uint8_t* p = &page.rgb[(static_cast<std::size_t>(y) * page.width + x) * 3];
  return {p[0], p[1], p[2]};
}

int count_colour(const RgbImage& page, Rgb colour) {
  int n = 0;
  for (std::size_t i = 0; i + 2 < page.rgb.size(); i += 3)
    n += page.rgb[i] == colour[0] && page.rgb[i + 1] == colour[1] && page.rgb[i + 2] == colour[2];
  return n;
}

::testing::AssertionResult same_pixels(const RgbImage& actual, const RgbImage& expected,
                                       const std::string& name) {
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure()
           << name << ": size " << actual.width << "x" << actual.height << ", expected "
           << expected.width << "x" << expected.height;
  // When both buffers hold width * height * 3 bytes, some pixel differs past this line, so first_x
  // and first_y are set before pixel_at needs them.
  if (actual.rgb == expected.rgb) return ::testing::AssertionSuccess();
  RgbImage diff = expected;
  int first_x = -1, first_y = -1, differing = 0;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * actual.width + x) * 3;
      const bool same = actual.rgb[i] == expected.rgb[i] &&
                        actual.rgb[i + 1] == expected.rgb[i + 1] &&
                        actual.rgb[i + 2] == expected.rgb[i + 2];
      // The sum is at most 765, so the grey runs from 160 for black to 160 + 63 = 223 for white,
      // pale enough for pure red to stand out.
      const std::uint8_t grey = static_cast<std::uint8_t>(
          160 + (expected.rgb[i] + expected.rgb[i + 1] + expected.rgb[i + 2]) / 12);
      diff.rgb[i] = same ? grey : 255;
      diff.rgb[i + 1] = diff.rgb[i + 2] = same ? grey : 0;
      if (!same && differing++ == 0) first_x = x, first_y = y;
    }
  }
  std::string error;
  write_png(name + "-actual.png", actual.rgb.data(), actual.width, actual.height, error);
  write_png(name + "-diff.png", diff.rgb.data(), diff.width, diff.height, error);
  const Rgb a = pixel_at(actual, first_x, first_y), e = pixel_at(expected, first_x, first_y);
  // The unary plus turns each byte into an int, which a stream prints as a number and not as a
  // character.
  return ::testing::AssertionFailure()
         << name << ": " << differing << " pixels differ, the first at (" << first_x << ", "
         << first_y << "): (" << +a[0] << ", " << +a[1] << ", " << +a[2] << ") instead of ("
         << +e[0] << ", " << +e[1] << ", " << +e[2] << "); wrote " << name << "-actual.png and "
         << name << "-diff.png";
}
