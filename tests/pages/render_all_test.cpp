// render_all_programs: every program of the registry, in its order, with its pages and
// its report, handed to the caller one by one; and stopped when the caller says so.
#include "pages/pages.h"
#include "tests/support/pages.h"

#include <string>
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
