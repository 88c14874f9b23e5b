// Test support: whole programs run headless, their pages and standard output captured,
// and page comparisons that name the first differing pixel.
#pragma once
#include "kit/kit.h"
#include "pages/files.h"
#include "pages/png.h"
#include "tests/support/process.h"  // run_command, for the tests that include only this

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using Rgb = std::array<std::uint8_t, 3>;
constexpr Rgb rgb_white{255, 255, 255}, rgb_black{0, 0, 0}, rgb_red{255, 0, 0};

struct ProgramRun {
  int status = -1;
  std::vector<RgbImage> pages;            // the Screen at each advance_wait, in order
  std::string output;                     // everything written to standard output
  std::vector<std::size_t> output_at_wait;  // bytes already out (and flushed) at each wait
};

// Runs `run` headless with standard output sent to a file, so the bytes that reached
// it by each wait can be read back without flushing on the program's behalf.
ProgramRun run_program(int (*run)());

// A program as a test parameter shows as its name, the same from build to build (a
// pointer would change, and ctest could not match its timings or rerun it).
struct Program;
void PrintTo(const Program* program, std::ostream* os);

// A program's name as a test name can hold it: census5-summary as census5_summary.
std::string test_name_for(const char* program);

// What `draw` leaves when it runs alone on a freshly opened Screen cleared to white, run
// headless through the page harness. `text` opens SDL_ttf too, for drawing labels;
// `draw` maps its own colours and opens its own fonts.
RgbImage draw_alone(ScreenText text, const std::function<void()>& draw);

Rgb pixel_at(const RgbImage& page, int x, int y);
int count_colour(const RgbImage& page, Rgb colour);
// Same pixels, or a failure naming the first differing pixel; on failure writes
// `name`-actual.png and `name`-diff.png (differences in red on grey) into the
// working directory.
::testing::AssertionResult same_pixels(const RgbImage& actual, const RgbImage& expected,
                                       const std::string& name);
