// render_all_programs: every program of the registry, in its order, with its pages and
// its report, handed to the caller one by one; and stopped when the caller says so. Its
// pages, drawn into memory with no video mode, are those of SDL's dummy driver.
#include "kit/harness.h"
#include "pages/pages.h"
#include "tests/support/pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(RenderAllPrograms, GivesEveryProgramInTurnWithItsPagesAndReport) {
  std::vector<ProgramPages> rendered;
  std::vector<std::string> seen;
  std::string error;
  ASSERT_TRUE(render_all_programs(rendered, error, [&](const ProgramPages& p, std::string&) {
    seen.push_back(p.program->name);
    return true;
  })) << error;
  ASSERT_EQ(rendered.size(), all_programs().size());
  for (std::size_t i = 0; i < rendered.size(); ++i) {
    const Program& program = all_programs()[i];
    SCOPED_TRACE(program.name);
    EXPECT_EQ(seen[i], program.name);
    EXPECT_EQ(rendered[i].program, &program);
    EXPECT_EQ(rendered[i].status, 0);
    EXPECT_EQ(static_cast<int>(rendered[i].pages.size()), program.waits);
    EXPECT_EQ(rendered[i].output, program.report);
    // Each page is the Screen at its wait, as a run of the program alone shows it.
    const ProgramRun alone = run_program(program.run);
    ASSERT_EQ(alone.pages.size(), rendered[i].pages.size());
    for (std::size_t page = 0; page < alone.pages.size(); ++page) {
      const RgbImage image{page_width, page_height, page_rgb(rendered[i].pages[page])};
      EXPECT_TRUE(same_pixels(image, alone.pages[page],
                              "render-all-" + std::string(program.name) + "-" +
                                  std::to_string(page + 1)));
    }
  }
}

// Each program's pages as a run on the dummy driver's video mode leaves the Screen; its
// report, once more, goes to /dev/null rather than into the test's output.
std::vector<RgbImage> pages_on_dummy_video(int (*run)()) {
  std::vector<RgbImage> pages;
  std::fflush(stdout);
  const int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  PageSink sink;
  sink.on_page = [&] {
    RgbImage page{page_width, page_height, std::vector<std::uint8_t>(page_width * page_height * 3)};
    read_screen_rgb(page.rgb.data());
    pages.push_back(std::move(page));
  };
  run_into_sink_on_dummy_video(run, sink);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  return pages;
}

// The labels of the text programs too: SDL_ttf draws into the Screen with no video.
TEST(RenderAllPrograms, DrawsWithoutAVideoModeEveryPixelOfOneOnTheDummyDriver) {
  std::vector<ProgramPages> rendered;
  std::string error;
  ASSERT_TRUE(render_all_programs(rendered, error)) << error;
  for (const ProgramPages& p : rendered) {
    SCOPED_TRACE(p.program->name);
    const std::vector<RgbImage> reference = pages_on_dummy_video(p.program->run);
    ASSERT_EQ(reference.size(), p.pages.size());
    for (std::size_t page = 0; page < reference.size(); ++page)
      EXPECT_TRUE(same_pixels({page_width, page_height, page_rgb(p.pages[page])}, reference[page],
                              "no-video-mode-" + std::string(p.program->name) + "-" +
                                  std::to_string(page + 1)));
  }
}

// A writer done with a program's pages lets go of their pixels; the index and the
// presenter's titles still read how many there are, the output at each and whether the
// last repeats the one before (census3's does, treepath's does not).
TEST(RenderAllPrograms, PixelsLetGoOfKeepWhatTheIndexAndTitlesRead) {
  std::vector<ProgramPages> rendered;
  std::string error;
  ASSERT_TRUE(render_all_programs(rendered, error)) << error;
  for (ProgramPages& p : rendered) {
    SCOPED_TRACE(p.program->name);
    const ProgramPages before = p;
    release_written_pixels(p);
    ASSERT_EQ(p.pages.size(), before.pages.size());
    EXPECT_EQ(last_page_repeats(p), last_page_repeats(before));
    for (std::size_t page = 0; page < p.pages.size(); ++page) {
      EXPECT_EQ(output_before(p, page), output_before(before, page)) << "page " << page + 1;
      const bool kept = page + 2 >= p.pages.size();
      EXPECT_EQ(p.pages[page].indices.empty(), !kept) << "page " << page + 1;
      if (kept) {
        EXPECT_EQ(p.pages[page].indices, before.pages[page].indices);
      }
    }
  }
  const auto named = [&](std::string_view name) -> const ProgramPages& {
    return *std::find_if(rendered.begin(), rendered.end(),
                         [&](const ProgramPages& p) { return p.program->name == name; });
  };
  EXPECT_TRUE(last_page_repeats(named("census3")));
  EXPECT_FALSE(last_page_repeats(named("treepath")));
}

TEST(RenderAllPrograms, StopsWhereTheCallerSaysWithItsError) {
  std::vector<ProgramPages> rendered;
  std::string error;
  int calls = 0;
  EXPECT_FALSE(render_all_programs(rendered, error, [&](const ProgramPages& p, std::string& why) {
    if (++calls < 3) return true;
    why = std::string("stopped at ") + p.program->name;
    return false;
  }));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(error, std::string("stopped at ") + all_programs()[2].name);
  EXPECT_EQ(rendered.size(), 3u);
}

}  // namespace
