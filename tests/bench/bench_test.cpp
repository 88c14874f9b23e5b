// The bench run for a few of its rows: Google Benchmark's console table, each row with
// the counters it carries, the machine named above it and every target below it with
// this run's verdict. Google Benchmark's own flags pass through, --benchmark_min_time
// standing over each row's own: these runs are as short as it allows. Times are not judged.
#include "bench/targets.h"
#include "tests/support/pages.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// A figure as Google Benchmark prints it: "12.5", "136.595k", "1.37G/s".
bool is_figure(const std::string& word) {
  std::size_t digits = 0;
  while (digits < word.size() && (std::isdigit(static_cast<unsigned char>(word[digits])) != 0 ||
                                  word[digits] == '.'))
    ++digits;
  const std::string rest = word.substr(digits);
  return digits > 0 && (rest.empty() || rest == "k" || rest == "M" || rest == "G" ||
                        rest == "/s" || rest == "k/s" || rest == "M/s" || rest == "G/s");
}

// The bench with `flags`, each row run for as few iterations as reach a microsecond.
CommandResult run_bench(const std::vector<std::string>& flags) {
  std::vector<std::string> argv{BIN_DIR "/bench", "--benchmark_min_time=0.000001"};
  argv.insert(argv.end(), flags.begin(), flags.end());
  const CommandResult r = run_command(argv, {.folder = RUN_DIR});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
  // A row that cannot measure is skipped with its reason in the table.
  EXPECT_EQ(r.out.find("ERROR OCCURRED"), std::string::npos) << r.out;
  return r;
}

// The row of `name`, and the column heading above it, in words.
struct TableRow {
  std::vector<std::string> heading, figures;  // figures: what follows the row's name
};

TableRow find_row(const std::vector<std::string>& lines, const std::string& name) {
  TableRow row;
  for (const std::string& line : lines) {
    if (starts_with(line, "Benchmark ")) row.heading = words_of(line);
    if (starts_with(line, name + "/")) {
      row.figures = words_of(line.substr(line.find("manual_time") + 11));
      return row;
    }
  }
  return {};
}

struct ExpectedRow {
  const char* row;
  std::vector<std::string> counters;  // in the heading's order, Google Benchmark's
};

// Each row in the table under its heading: time, CPU time, iterations, then a figure
// for each of its counters.
void expect_rows(const std::vector<std::string>& lines, const std::vector<ExpectedRow>& rows,
                 const std::string& out) {
  for (const ExpectedRow& expected : rows) {
    const TableRow row = find_row(lines, expected.row);
    ASSERT_FALSE(row.figures.empty()) << expected.row << " is not in the table:\n" << out;
    std::vector<std::string> heading{"Benchmark", "Time", "CPU", "Iterations"};
    heading.insert(heading.end(), expected.counters.begin(), expected.counters.end());
    EXPECT_EQ(row.heading, heading) << expected.row;
    // time and unit, CPU time and unit, iterations, then one figure per counter
    ASSERT_EQ(row.figures.size(), 5 + expected.counters.size()) << expected.row;
    for (std::size_t i : {std::size_t{0}, std::size_t{2}, std::size_t{4}})
      EXPECT_TRUE(is_figure(row.figures[i])) << expected.row << ": " << row.figures[i];
    for (std::size_t i = 5; i < row.figures.size(); ++i)
      EXPECT_TRUE(is_figure(row.figures[i])) << expected.row << ": " << row.figures[i];
  }
}

// Every target, in the table's order, each with a verdict: a figure and met or MISSED
// where its row ran, "not run" with no figure where it did not.
void expect_targets(const std::vector<std::string>& lines, const std::vector<std::string>& ran,
                    const std::string& out) {
  const auto heading = std::find(lines.begin(), lines.end(), "targets (bench/targets.h), this run's figures");
  ASSERT_NE(heading, lines.end()) << out;
  ASSERT_EQ(static_cast<std::size_t>(lines.end() - heading), targets.size() + 1) << out;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string& line = *(heading + 1 + static_cast<std::ptrdiff_t>(i));
    const Target& target = targets[i];
    EXPECT_TRUE(starts_with(line, std::string("  ") + target.what + " ")) << line;
    const std::vector<std::string> words = words_of(line.substr(2 + std::string(target.what).size()));
    ASSERT_FALSE(words.empty()) << line;
    if (std::find(ran.begin(), ran.end(), target.limit.benchmark) != ran.end()) {
      EXPECT_TRUE(is_figure(words[0])) << line;
      EXPECT_TRUE(words.back() == "met" || words.back() == "MISSED") << line;
    } else {
      EXPECT_EQ(words[0], "-") << line;
      EXPECT_TRUE(line.size() > 8 && line.substr(line.size() - 8) == " not run") << line;
    }
  }
}

TEST(Bench, PrintsGoogleBenchmarksTableWithEachRowsCountersAndEveryTarget) {
  // Standard output: the table and the targets; standard error: Google Benchmark's
  // account of the machine. (The filter sees each name with its /min_time: and such.)
  const CommandResult r = run_bench(
      {"--benchmark_filter=primitive/draw_thick_line w1 9/|primitive/draw_thick_line_clipped w3 39/|"
       "program/census3/|program/gridroutes/|sdl/page turn|headless/all eight, no video mode/|"
       "export/export-pages all DIR beside RGB pages/"});
  EXPECT_NE(r.err.find("Run on ("), std::string::npos) << r.err;
  const std::string& out = r.out;
  const std::vector<std::string> lines = lines_of(out);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(starts_with(lines[0], "graphsheets bench, ")) << lines[0];
  EXPECT_NE(lines[0].find(" build: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" cores for this process, "), std::string::npos) << lines[0];

  using namespace counter;
  expect_rows(lines,
              {
                  {"primitive/draw_thick_line w1 9", {literal_ns, pixels, pixel_rate, speed_up}},
                  {"primitive/draw_thick_line_clipped w3 39", {literal_ns, pixels, pixel_rate, speed_up}},
                  {"sdl/page turn", {}},
                  {"program/census3", {largest_page_ms, literal_ms, median_page_ms, pages, speed_up}},
                  {"program/gridroutes", {largest_page_ms, literal_ms, median_page_ms, pages, speed_up}},
                  {row::all_in_memory, {over_video_mode}},
                  {row::export_over_rgb, {over_rgb, size_over_rgb}},
              },
              out);
  EXPECT_EQ(find_row(lines, "program/gridroutes").figures[5 + 3], "21")
      << "gridroutes' pages counter";
  // A whole run of gridroutes takes far longer than the least time asked for, and its
  // own least time (0.3 s) gives way to it: one iteration.
  EXPECT_EQ(find_row(lines, "program/gridroutes").figures[4], "1") << "gridroutes' iterations";

  expect_targets(lines, {row::gridroutes, row::all_in_memory, row::export_over_rgb}, out);
}

// The rows with windows, on the bench's own Xvfb: each page they wait for must come,
// or the row is skipped. Full screen at factor 2 reads the page centred on the screen.
TEST(Bench, WindowRowsSeeEveryPageTheyWaitFor) {
  const CommandResult r = run_bench(
      {"--benchmark_filter=window/census5 launch/|window/census5 key/|presenter/key, full screen|"
       "presenter/all launch/"});
  const std::vector<std::string> lines = lines_of(r.out);
  using namespace counter;
  expect_rows(lines,
              {
                  {row::window_launch, {gl_hwm_over_sw, gl_over_sw, hwm_mb}},
                  {row::window_key, {gl_over_sw}},
                  {row::presenter_key_full, {hwm_mb}},
                  {row::presenter_launch, {over_window}},
              },
              r.out);
  expect_targets(lines,
                 {row::window_launch, row::window_key, row::presenter_key_full, row::presenter_launch},
                 r.out);
}

TEST(Bench, GivesGoogleBenchmarksOwnJsonWhenAsked) {
  const std::string out =
      run_bench({"--benchmark_filter=sdl/page turn", "--benchmark_format=json"}).out;
  EXPECT_TRUE(starts_with(out, "{")) << out;
  EXPECT_NE(out.find("\"name\": \"sdl/page turn/manual_time\""), std::string::npos) << out;
  EXPECT_EQ(out.find("targets ("), std::string::npos) << out;
}

}  // namespace
