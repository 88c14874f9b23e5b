// The bench, run for a few of its rows: it finishes, and prints them in its one table
// with the machine's heading, both renderings and the targets. Times are not judged.
#include "tests/support/pages.h"

#include <regex>
#include <string>

namespace {

TEST(Bench, PrintsItsTableWithBothRenderingsAndTheTargets) {
  const CommandResult r = run_command(
      std::string("cd '" RUN_DIR "' && '" BIN_DIR "/bench' "
                  "--benchmark_filter='primitive/draw_circle r2/|primitive/draw_thick_line w1 9/|"
                  "program/census3|page turn'"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string number = R"( +[0-9]+\.[0-9])";
  const struct {
    const char* what;
    std::string line;
  } rows[] = {
      {"heading", R"(graphsheets bench, \w+ build, [0-9-]+: [0-9]+ cores, .+)"},
      {"primitive, kit and literal",
       "draw_circle r2" + number + "+" + number + "+ +[0-9]+M" + number + "+ +[0-9.]+x"},
      {"thick line", "draw_thick_line w1 9" + number + "+" + number + "+ +[0-9]+M.*x"},
      {"program", "census3 +2" + number + "+ ms" + number + "+ ms" + number + "+ ms" + number +
                      "+ ms +[0-9.]+x"},
      {"page turn", "page turn +[0-9.]+ ms .*"},
      {"targets", "targets, the kit's figure first"},
      {"a target", R"(  every page of every other program +[0-9.]+ ms +literal [0-9.]+ ms +<= 1.000 ms +(met|MISSED))"},
  };
  for (const auto& row : rows) {
    EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)" + row.line + "\n"))) << row.what << ":\n"
                                                                               << r.out;
  }
}

}  // namespace
