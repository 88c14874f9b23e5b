// The eight real executables in real windows: every page they wait on is, pixel for
// pixel, the page export-pages writes for that wait; then a clean end.
#include "tests/e2e/session.h"
#include "programs/registry.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

struct ProgramCase {
  const char* name;
  int waits;
  const char* output;  // standard output, byte for byte
  bool needs_font;
};

const ProgramCase programs[] = {
    {"census3", 2, "4 ", false},
    {"census4", 2, "38 ", false},
    {"census5", 13, "728 ", false},
    {"census5-summary", 13, "N=5  \nNumber of connected graphs: 728 ", false},
    {"k6paths", 1, "65   65   65.2  ", false},
    {"gridroutes", 21, "", true},
    {"allroutes", 1, "", true},
    {"treepath", 2, "", true},
};

// Any key turns a page: letters, digits, function and cursor keys, a modifier alone.
const std::vector<std::string> any_keys{"space", "Return", "Escape", "q",   "Shift_L",
                                        "F4",    "Down",   "9",      "Tab", "BackSpace"};

std::string test_name(const ::testing::TestParamInfo<ProgramCase>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

void run_in_window(const ProgramCase& program, const std::string& folder) {
  Exported exported;
  ASSERT_TRUE(export_pages(program.name, exported));
  ASSERT_EQ(exported.pages.size(), static_cast<std::size_t>(program.waits)) << "exported pages";
  EXPECT_EQ(exported.output, program.output) << "export-pages passes the output through";
  XServer server;
  ASSERT_TRUE(server.start());
  Session session(server, program.name);
  ASSERT_TRUE(session.start(folder));
  ASSERT_TRUE(run_through(session, exported, any_keys));
  EXPECT_TRUE(session.ends_with(program.output));
  std::printf("%s: %d pages matched their exports, %d key presses\n", program.name,
              program.waits, session.key_presses());
}

// A program added to the suite gets its case here too.
TEST(RealWindowCases, CoverEveryProgramOfTheSuite) {
  std::set<std::string> suite, cases;
  for (const Program& p : all_programs()) suite.insert(p.name);
  for (const ProgramCase& p : programs) cases.insert(p.name);
  EXPECT_EQ(cases, suite);
}

class RealWindow : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(RealWindow, ShowsEveryExportedPageInTurnAndEndsCleanly) {
  run_in_window(GetParam(), run_dir);
}

INSTANTIATE_TEST_SUITE_P(Programs, RealWindow, ::testing::ValuesIn(programs), test_name);

// The census programs and k6paths draw no text: no times.ttf is needed, or opened.
class WithoutFont : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(WithoutFont, RunsToItsEndInAFolderWithNoFont) {
  ScratchFolder empty("no-font");
  run_in_window(GetParam(), empty.path());
}

std::vector<ProgramCase> programs_without_text() {
  std::vector<ProgramCase> cases;
  for (const ProgramCase& p : programs)
    if (!p.needs_font) cases.push_back(p);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Programs, WithoutFont, ::testing::ValuesIn(programs_without_text()),
                         test_name);

}  // namespace
