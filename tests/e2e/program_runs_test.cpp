// The eight real executables in real windows: every page they wait on is, pixel for
// pixel, the page export-pages writes for that wait; then a clean end.
#include "tests/e2e/session.h"
#include "programs/registry.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every program of the registry, with the waits and the report it must give.
std::vector<const Program*> every_program() {
  std::vector<const Program*> programs;
  for (const Program& p : all_programs()) programs.push_back(&p);
  return programs;
}

// Any key turns a page: letters, digits, function and cursor keys, a modifier alone.
const std::vector<std::string> any_keys{"space", "Return", "Escape", "q",   "Shift_L",
                                        "F4",    "Down",   "9",      "Tab", "BackSpace"};

std::string test_name(const ::testing::TestParamInfo<const Program*>& info) {
  return test_name_for(info.param->name);
}

void run_in_window(const Program& program, const std::string& folder) {
  Exported exported;
  ASSERT_TRUE(export_pages(program.name, exported));
  ASSERT_EQ(exported.pages.size(), static_cast<std::size_t>(program.waits)) << "exported pages";
  EXPECT_EQ(exported.output, program.report) << "export-pages passes the output through";
  XServer server;
  ASSERT_TRUE(server.start());
  Session session(server, program.name);
  ASSERT_TRUE(session.start(folder));
  ASSERT_TRUE(run_through(session, exported, any_keys));
  EXPECT_TRUE(session.ends_with(std::string(program.report)));
  std::printf("%s: %d pages matched their exports, %d key presses\n", program.name,
              program.waits, session.key_presses());
}

class RealWindow : public ::testing::TestWithParam<const Program*> {};

TEST_P(RealWindow, ShowsEveryExportedPageInTurnAndEndsCleanly) {
  run_in_window(*GetParam(), run_dir);
}

INSTANTIATE_TEST_SUITE_P(Programs, RealWindow, ::testing::ValuesIn(every_program()), test_name);

// The census programs and k6paths draw no text: no times.ttf is needed, or opened.
class WithoutFont : public ::testing::TestWithParam<const Program*> {};

TEST_P(WithoutFont, RunsToItsEndInAFolderWithNoFont) {
  ScratchFolder empty("no-font");
  run_in_window(*GetParam(), empty.path());
}

std::vector<const Program*> programs_without_text() {
  std::vector<const Program*> cases;
  for (const Program& p : all_programs())
    if (p.text == ScreenText::none) cases.push_back(&p);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Programs, WithoutFont, ::testing::ValuesIn(programs_without_text()),
                         test_name);

}  // namespace
