// A program that reports, run in a real window as a user runs it, with its standard
// output closed or full: every page still shows and turns, then one line on stderr
// names the program, "cannot write the report" and the system's reason, and the
// program ends with status 1. A report that is written keeps its bytes and status 0.
#include "tests/e2e/session.h"
#include "programs/registry.h"

#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

TEST(ReportInWindow, AReportThatCannotBeWrittenSaysSoAfterTheLastPage) {
  // The shell only redirects: the paths reach it as arguments, never as script text.
  const struct {
    const char* program;
    const char* redirect;  // of standard output; $2 is a file of the test's
    int status;
    std::string error;  // after the program's name
  } cases[] = {
      {"census3", ">&-", 1, ": cannot write the report: Bad file descriptor\n"},
      {"census3", ">/dev/full", 1, ": cannot write the report: No space left on device\n"},
      {"k6paths", ">&-", 1, ": cannot write the report: Bad file descriptor\n"},
      {"k6paths", ">/dev/full", 1, ": cannot write the report: No space left on device\n"},
      {"census3", ">\"$2\"", 0, ""},
  };
  XServer server;
  ASSERT_TRUE(server.start());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.redirect);
    Exported exported;
    ASSERT_TRUE(export_pages(c.program, exported));
    ScratchFolder scratch("report");
    const std::string err = scratch.path() + "/err", out = scratch.path() + "/out";
    Session session(server, c.program);
    ASSERT_TRUE(session.start_scaled(
        {system_command("sh"), "-c", std::string("exec \"$0\" ") + c.redirect + " 2>\"$1\"",
         bin_dir + "/" + c.program, err, out},
        {}, run_dir, 1));
    ASSERT_TRUE(run_through(session, exported, {"space"}));
    ASSERT_TRUE(session.child().wait_for_end(exit_bound));
    const int raw = session.child().raw_status();
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == c.status) << describe_status(raw);
    EXPECT_EQ(read_file(err), c.error.empty() ? "" : c.program + c.error);
    if (c.status == 0) {
      EXPECT_EQ(read_file(out), find_program(c.program)->report);
    }
  }
}

}  // namespace
