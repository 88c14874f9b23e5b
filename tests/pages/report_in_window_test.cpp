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
  const struct {
    const char* program;
    Output output;
    const char* as_a_shell_has_it;
    int status;
    std::string error;  // after the program's name
  } cases[] = {
      {"census3", Output::closed, ">&-", 1, ": cannot write the report: Bad file descriptor\n"},
      {"census3", Output::full, ">/dev/full", 1,
       ": cannot write the report: No space left on device\n"},
      {"k6paths", Output::closed, ">&-", 1, ": cannot write the report: Bad file descriptor\n"},
      {"k6paths", Output::full, ">/dev/full", 1,
       ": cannot write the report: No space left on device\n"},
      {"census3", Output::collected, ">FILE", 0, ""},
  };
  XServer server;
  ASSERT_TRUE(server.start());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.as_a_shell_has_it);
    Exported exported;
    ASSERT_TRUE(export_pages(c.program, exported));
    Session session(server, c.program);
    ASSERT_TRUE(session.start(run_dir, c.output));
    ASSERT_TRUE(run_through(session, exported, {"space"}));
    ASSERT_TRUE(session.child().wait_for_end(exit_bound));
    const int raw = session.child().raw_status();
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == c.status) << describe_status(raw);
    EXPECT_EQ(session.standard_error(), c.error.empty() ? "" : c.program + c.error);
    if (c.status == 0) {
      EXPECT_EQ(session.standard_output(), find_program(c.program)->report);
    }
  }
}

}  // namespace
