// SIGINT, SIGTERM and SIGHUP end a program in a window at once, whether it waits on a
// page or is drawing the next: the process is ended by the signal itself, its window is
// gone, and nothing more reaches standard output. (SDL would make the first two quit
// requests, each of which only turns a page.)
#include "tests/e2e/session.h"
#include "programs/registry.h"

#include <csignal>
#include <string>

namespace {

constexpr double signal_bound = 1;  // seconds for process and window to go

struct SignalCase {
  const char* program;
  int signal;
  int page;          // the page on show when the signal comes
  bool key_queued;   // a key press sent just before it: the program is between pages
};

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << c.program << ", signal " << c.signal << " at page " << c.page
      << (c.key_queued ? " after a key press" : "");
}

std::string signal_case_name(const ::testing::TestParamInfo<SignalCase>& info) {
  const SignalCase& c = info.param;
  std::string name = std::string(c.program) + "_" + sigabbrev_np(c.signal) + "_page_" +
                     std::to_string(c.page) + (c.key_queued ? "_key_queued" : "");
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

const SignalCase signal_cases[] = {
    // At a wait: every program, every signal; the census programs and k6paths also
    // after their report, which must stay exactly as written.
    {"census3", SIGINT, 1, false},
    {"census3", SIGHUP, 2, false},
    {"census4", SIGTERM, 1, false},
    {"census5", SIGHUP, 1, false},
    {"census5-summary", SIGINT, 13, false},
    {"k6paths", SIGTERM, 1, false},
    {"gridroutes", SIGINT, 1, false},
    {"gridroutes", SIGTERM, 1, false},
    {"gridroutes", SIGHUP, 1, false},
    {"allroutes", SIGHUP, 1, false},
    {"treepath", SIGTERM, 2, false},
    // Between pages: a key press queued, the signal right after it.
    {"gridroutes", SIGINT, 1, true},
    {"gridroutes", SIGTERM, 1, true},
    {"gridroutes", SIGHUP, 1, true},
    {"census5", SIGTERM, 11, true},
};

class SignalEnds : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEnds, TheProgramAtOnce) {
  const SignalCase& c = GetParam();
  const Program* program = find_program(c.program);
  ASSERT_NE(program, nullptr);
  Exported exported;
  ASSERT_TRUE(export_pages(c.program, exported));
  XServer server;
  ASSERT_TRUE(server.start());
  Session session(server, c.program);
  ASSERT_TRUE(session.start(run_dir));
  for (int n = 1; n < c.page; ++n) {
    ASSERT_TRUE(session.shows(exported.pages[n - 1], n));
    ASSERT_TRUE(session.press({"space"}));
  }
  ASSERT_TRUE(session.shows(exported.pages[c.page - 1], c.page));
  // The report comes just before the last wait; a later page never comes.
  const std::string output = c.page == program->waits && !c.key_queued
                                 ? std::string(program->report)
                                 : std::string();
  ASSERT_TRUE(session.has_written(output));
  if (c.key_queued) {
    ASSERT_TRUE(session.press({"space"}));
  }
  EXPECT_TRUE(session.ends_by_signal(c.signal, signal_bound, output));
}

INSTANTIATE_TEST_SUITE_P(Programs, SignalEnds, ::testing::ValuesIn(signal_cases),
                         signal_case_name);

}  // namespace
