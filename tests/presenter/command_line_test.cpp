// The presenter executable refusing what it cannot show: one line on stderr, nothing on
// standard output, status 2 for a wrong command line and 1 for a missing display.
#include "programs/registry.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string presenter = std::string(BIN_DIR) + "/presenter";
const std::string usage = "usage: presenter [--scale N] [--fullscreen] [--report] PROGRAM|all";

TEST(CommandLine, RefusesWhatItCannotShowInOneLine) {
  const std::string programs = program_names();
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{}, "presenter: no program given; " + usage},
      {{"--report"}, "presenter: no program given; " + usage},
      {{"census6"}, "presenter: unknown program \"census6\"; the programs are " + programs + ", or all"},
      {{"ALL"}, "presenter: unknown program \"ALL\"; the programs are " + programs + ", or all"},
      {{"census3", "census4"}, "presenter: one program only, not \"census3\" and \"census4\"; " + usage},
      {{"--scale", "5", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"5\")"},
      {{"--scale", "0", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"0\")"},
      {{"--scale", "22", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"22\")"},
      {{"--scale", "fit", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"fit\")"},
      {{"census3", "--scale"}, "presenter: --scale needs a whole number from 1 to 4; " + usage},
      {{"--full", "census3"}, "presenter: unknown option \"--full\"; " + usage},
      {{"census3", "--paper", "a4"}, "presenter: unknown option \"--paper\"; " + usage},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{presenter};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult r =
        run_command(argv, {.empty_environment = true, .set = {"DISPLAY=:9999"}});
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.err, c.error + "\n") << shown;
    EXPECT_EQ(r.out, "") << shown;
  }
}

TEST(CommandLine, WithoutADisplaySaysSoAndEnds) {
  const CommandResult r = run_command({presenter, "census3"}, {.empty_environment = true});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "presenter: cannot start the display: no display (DISPLAY is not set); run it on a "
            "desktop, or without one export the pages: graphsheets export PROGRAM|all "
            "DIR|FILE.pdf\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
