// The presenter executable refusing what it cannot show: one line on stderr, nothing on
// standard output, status 2 for a wrong command line (a --page its program lacks among
// them) and 1 for a missing display.
#include "programs/registry.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// BIN_DIR must be a string literal supplied by the build, since it is turned into a std::string
// here; both tests run this path as a separate process.
const std::string presenter = std::string(BIN_DIR) + "/presenter";
// Compared to the letter, alone or after a more specific complaint, so a new option in the
// presenter's usage line has to be added here too.
const std::string usage =
    "usage: presenter PROGRAM|all [--scale N] [--fullscreen] [--report] [--page K|PROGRAM:K]";

TEST(CommandLine, RefusesWhatItCannotShowInOneLine) {
  // Spliced into the expected errors, so a program added to the registry changes both sides alike.
  // The page counts below are literals: a census5 that no longer has 13 pages fails its case.
  const std::string programs = program_names();
  const struct {
    std::vector<std::string> arguments;
    // Without the final newline, which the comparison adds.
    std::string error;
  } cases[] = {
      {{}, "presenter: " + usage},
      {{"--report"}, "presenter: " + usage},
      {{"census6"}, "presenter: unknown program \"census6\"; the programs are " + programs +
                        ", or all for every one"},
      {{"ALL"}, "presenter: unknown program \"ALL\"; the programs are " + programs +
                    ", or all for every one"},
      {{"census3", "census4"}, "presenter: " + usage},
      {{"--scale", "5", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"5\")"},
      {{"--scale", "0", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"0\")"},
      {{"--scale", "22", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"22\")"},
      {{"--scale", "fit", "census3"}, "presenter: --scale takes a whole number from 1 to 4 (not \"fit\")"},
      {{"census3", "--scale"}, "presenter: --scale takes a whole number from 1 to 4"},
      {{"--full", "census3"}, "presenter: presenter takes no option \"--full\"; " + usage},
      {{"census3", "--paper", "a4"}, "presenter: presenter takes no option \"--paper\"; " + usage},
      {{"census5", "--page"}, "presenter: --page needs a page number: --page K, or with all "
                              "--page PROGRAM:K; " + usage},
      {{"--page", "0", "census5"}, "presenter: --page takes a page number from 1 (not \"0\")"},
      {{"--page", "07", "census5"}, "presenter: --page takes a page number from 1 (not \"07\")"},
      {{"--page", "-3", "census5"}, "presenter: --page takes a page number from 1 (not \"-3\")"},
      {{"--page", "three", "census5"}, "presenter: --page takes a page number from 1 (not \"three\")"},
      {{"--page", "census5:3", "census5"},
       "presenter: --page takes a page number from 1 (not \"census5:3\")"},
      {{"--page", "14", "census5"}, "presenter: no page 14: census5 has pages 1 to 13"},
      {{"--page", "99999999999", "census5"},
       "presenter: --page takes a page number from 1 (not \"99999999999\")"},
      {{"--page", "2", "k6paths"}, "presenter: no page 2: k6paths has one page"},
      {{"all", "--page", "3"},
       "presenter: with all, --page takes PROGRAM:K, for example census5:3 (not \"3\")"},
      {{"all", "--page", "census5:"},
       "presenter: with all, --page takes PROGRAM:K, for example census5:3 (not \"census5:\")"},
      {{"all", "--page", "census6:2"},
       "presenter: --page census6:2: unknown program \"census6\"; the programs are " + programs},
      {{"all", "--page", "all:2"},
       "presenter: --page all:2: unknown program \"all\"; the programs are " + programs},
      {{"all", "--page", "treepath:3"}, "presenter: no page 3: treepath has pages 1 to 2"},
  };
  for (const auto& c : cases) {
    // The executable's path goes first, as argv[0]; the case with no arguments runs it with
    // nothing after that.
    std::vector<std::string> argv{presenter};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    // The environment holds DISPLAY and nothing else, so settings of the machine running the tests
    // cannot change the outcome. Because a display is named, no case can end merely for want of
    // DISPLAY, which gives status 1 in the test below.
    const CommandResult r =
        run_command(argv, {.empty_environment = true, .set = {"DISPLAY=:9999"}});
    // Names the case in a failure message; EXPECT rather than ASSERT lets the remaining cases run
    // after one fails.
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(r.status, 2) << shown;
    // Equality over all of stderr, so an extra warning or second line fails as well. For --page 14
    // with census5 it must be exactly "presenter: no page 14: census5 has pages 1 to 13" and one
    // newline.
    EXPECT_EQ(r.err, c.error + "\n") << shown;
    EXPECT_EQ(r.out, "") << shown;
  }
}

TEST(CommandLine, WithoutADisplaySaysSoAndEnds) {
  // census3 is a valid command line, so the run gets as far as the display; the empty environment
  // removes DISPLAY even when the tests run on a desktop.
  const CommandResult r = run_command({presenter, "census3"}, {.empty_environment = true});
  EXPECT_EQ(r.status, 1);
  // The adjacent literals join into a single line, with the only newline at its end.
  EXPECT_EQ(r.err,
            "presenter: cannot start the display: no display (DISPLAY is not set); run it on a "
            "desktop, or without one export the pages: graphsheets export PROGRAM|all "
            "DIR|FILE.pdf|FILE.html\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
