// graphsheets count as a user runs it: the tables' counts against the known sequences,
// what is listed and what is only estimated, and the refusals of a wrong command line.
// The times it prints are this machine's and are not read.
#include "programs/counts/counting.h"
#include "tests/programs/counts/known.h"
#include "tests/support/process.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string frontend = std::string(BIN_DIR) + "/graphsheets";
// Compared word for word with standard error in the refusals, so a change to the program's usage
// line has to be made here too.
const std::string usage =
    "usage: graphsheets count [graphs|grid|paths] [--up-to N] [--list-too]";

// Splits at runs of white space, so the padding that aligns the columns does not matter.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// One table as printed: its title, then a row a size, each cut into words: the size, the
// count, the time counted (two words), the graphs' power where there is one, then the
// listing's count or "-" and its time.
struct Printed {
  std::string title;
  std::vector<std::vector<std::string>> rows;
  std::string rate_line;
};

std::vector<Printed> tables_of(const std::string& out) {
  std::vector<Printed> tables;
  // True just after a title, when the next line that is not empty is taken as the columns'
  // headings whatever it says.
  bool heading = false;
  for (const std::string& line : lines_of(out)) {
    if (line.empty()) continue;
    // A title is recognised by what it is not: indented, starting with a digit or a bracket, or
    // starting with the "N " or "n " of a heading line. A new kind of line in the output would be
    // taken for a title and add a table.
    if (line[0] != ' ' && !(line[0] >= '0' && line[0] <= '9') && line[0] != '(' &&
        line.rfind("N ", 0) != 0 && line.rfind("n ", 0) != 0) {
      tables.push_back({line, {}, ""});
      heading = true;
    } else if (heading) {
      heading = false;  // the columns' headings
    } else if (line[0] == '(') {
      // Kept whole, because the tests check whether the line is there and not what it says.
      tables.back().rate_line = line;
    } else {
      tables.back().rows.push_back(words_of(line));
    }
  }
  return tables;
}

// Sizes run from first to last, one row each, and listed is the largest size whose listing is
// really run. The known counts start at size first.
struct Expected {
  const char* title;
  int first, last, listed;
  const std::vector<std::string>* known;
  // It is 4 after the size, the count and the two words of time, and 5 for graphs, whose rows have
  // the power in between.
  std::size_t listed_word;  // which word of a row is the listing's count
};

void expect_table(const Printed& p, const Expected& e) {
  SCOPED_TRACE(e.title);
  EXPECT_EQ(p.title, e.title);
  // Both ends count: paths from 2 to 20 make 19 rows. The check stops this function before a
  // missing row could be indexed.
  ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(e.last - e.first + 1));
  for (int size = e.first; size <= e.last; ++size) {
    const std::vector<std::string>& row = p.rows[static_cast<std::size_t>(size - e.first)];
    SCOPED_TRACE("size " + std::to_string(size));
    // The listing's count must be followed by at least two more words, so the index one past it,
    // read below, is valid.
    ASSERT_GT(row.size(), e.listed_word + 2);
    EXPECT_EQ(row[0], std::to_string(size));
    const std::size_t k = static_cast<std::size_t>(size - e.first);
    // The known sequence may be shorter than the table; the counts of sizes beyond it are not
    // checked against anything.
    if (k < e.known->size()) {
      EXPECT_EQ(row[1], (*e.known)[k]);
    }
    // Listed and timed, or not listed and its listing's time estimated.
    EXPECT_EQ(row[e.listed_word], size <= e.listed ? row[1] : "-");
    // Both sides are truth values, so a listed size marked "about" fails just as an estimated one
    // without it does.
    EXPECT_EQ(row[e.listed_word + 1] == "about", size > e.listed);
  }
  // The bracketed line must appear exactly when some size was left unlisted: a grid up to 3 with
  // listings up to 6 has none, and graphs up to 20 with listings up to 7 have one.
  EXPECT_EQ(p.rate_line.empty(), e.last <= e.listed) << p.rate_line;
}

const char* const graphs_title = "Connected labelled graphs on N vertices";
const char* const grid_title = "Corner-to-corner routes in the n x n grid";
const char* const paths_title = "Paths between two vertices of the complete graph on n vertices";

TEST(Count, EveryTableByDefaultWithTheListingWhereItIsFeasible) {
  const CommandResult r = run_command({frontend, "count"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<Printed> tables = tables_of(r.out);
  ASSERT_EQ(tables.size(), 3u) << r.out;
  expect_table(tables[0], {graphs_title, 1, 20, 5, &connected_graphs_known, 5});
  expect_table(tables[1], {grid_title, 1, 12, 4, &grid_routes_known, 4});
  expect_table(tables[2], {paths_title, 2, 20, 8, &complete_paths_known, 4});
  // The graphs a listing looks at: 2^C(N,2).
  EXPECT_EQ(tables[0].rows[4][4], "2^10");
  EXPECT_EQ(tables[0].rows[19][4], "2^190");
}

TEST(Count, OneTableToTheSizeAsked) {
  const struct {
    std::vector<std::string> words;
    Expected expected;
  } cases[] = {
      {{"grid", "--up-to", "3"}, {grid_title, 1, 3, 4, &grid_routes_known, 4}},
      {{"--up-to", "13", "paths", "--list-too"}, {paths_title, 2, 13, 11, &complete_paths_known, 4}},
      {{"graphs", "--up-to", "22"}, {graphs_title, 1, 22, 5, &connected_graphs_known, 5}},
      {{"grid", "--up-to", "14"}, {grid_title, 1, 14, 4, &grid_routes_known, 4}},
      // Counts of thousands of digits, and listings of 10^5977 years.
      {{"graphs", "--up-to", "200"}, {graphs_title, 1, 200, 5, &connected_graphs_known, 5}},
      {{"paths", "--up-to", "200"}, {paths_title, 2, 200, 8, &complete_paths_known, 4}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{frontend, "count"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const CommandResult r = run_command(argv);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<Printed> tables = tables_of(r.out);
    ASSERT_EQ(tables.size(), 1u) << r.out;
    expect_table(tables[0], c.expected);
  }
}

TEST(Count, RefusesAWrongCommandLineInOneLine) {
  // The grid goes as far as this machine's memory holds.
  const std::string grid_most = std::to_string(counts::largest_grid_side());
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"trees"}, "unknown table \"trees\"; the tables are graphs, grid, paths"},
      {{"grid", "paths"}, usage},
      {{"--up-to"}, "--up-to needs the last size: --up-to N; " + usage},
      {{"grid", "--up-to", "99"},
       "--up-to takes a whole number from 1 to " + grid_most + " for grid (not \"99\")"},
      {{"paths", "--up-to", "1"}, "--up-to takes a whole number from 2 to 200 for paths (not \"1\")"},
      {{"graphs", "--up-to", "1000"},
       "--up-to takes a whole number from 1 to 200 for graphs (not \"1000\")"},
      {{"--up-to", "999"},
       "--up-to takes a whole number from 2 to " + grid_most + " for every table (not \"999\")"},
      {{"--up-to", "07"},
       "--up-to takes a whole number from 2 to " + grid_most + " for every table (not \"07\")"},
      {{"--up-to", "-3"},
       "--up-to takes a whole number from 2 to " + grid_most + " for every table (not \"-3\")"},
      {{"--up-to", "3", "--up-to", "4"}, "--up-to is given twice; " + usage},
      {{"--list-too", "--list-too"}, "--list-too is given twice; " + usage},
      {{"--scale", "2"}, "count takes no option \"--scale\"; " + usage},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{frontend, "count"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    const CommandResult r = run_command(argv);
    SCOPED_TRACE(argv.back());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "graphsheets: " + c.error + "\n");
  }
}

TEST(Count, OutputThatCannotBeWrittenSaysSo) {
  const struct {
    Output output;
    const char* error;
  } cases[] = {
      {Output::full, "graphsheets: cannot write the counts: No space left on device\n"},
      {Output::closed, "graphsheets: cannot write the counts: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    const CommandResult r =
        run_command({frontend, "count", "paths", "--up-to", "4"}, {.output = c.output});
    // A failed write has status 1, which sets it apart from the 2 of a wrong command line; the
    // command here is a valid one.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.error);
  }
}

// Before a size that takes more than a few seconds one line says what it will take;
// Ctrl-C then ends the count at once, by that signal, with every size done on the screen.
TEST(Count, CtrlCEndsALongSizeAtOnceWithTheSizesDoneOnTheScreen) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const int nothing = open("/dev/null", O_RDONLY);
  const pid_t pid = start_process({frontend, "count", "grid", "--up-to", "20"}, "",
                                  user_environment(), {nothing, out[1], out[1]});
  close(out[1]);
  close(nothing);
  ASSERT_GT(pid, 0);
  std::string text;
  const std::string said = "; Ctrl-C ends it)\n";
  char buffer[4096];
  // Up to the line before a long size: ten minutes catch only a hang.
  for (const auto limit = after(600); text.find(said) == std::string::npos && std::chrono::steady_clock::now() < limit;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ASSERT_NE(text.find(said), std::string::npos) << text;
  kill(pid, SIGINT);
  int status = 0;
  pid_t ended = 0;
  for (const auto limit = after(10); ended == 0 && std::chrono::steady_clock::now() < limit; pause_briefly())
    ended = waitpid(pid, &status, WNOHANG);
  if (ended != pid) end_process(pid, 0);
  ASSERT_EQ(ended, pid) << "count went on after Ctrl-C";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << describe_status(status);
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);

  // The title, the headings, each size to the long one, and the line that announced it.
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_GE(lines.size(), 4u) << text;
  EXPECT_EQ(lines[0], grid_title);
  const std::string& last = lines.back().empty() ? lines[lines.size() - 2] : lines.back();
  std::size_t rows = 0;
  for (std::size_t i = 2; i < lines.size() && lines[i] != last && !lines[i].empty(); ++i) {
    const std::vector<std::string> row = words_of(lines[i]);
    ASSERT_GE(row.size(), 2u) << lines[i];
    EXPECT_EQ(row[0], std::to_string(rows + 1));
    if (rows < grid_routes_known.size()) {
      EXPECT_EQ(row[1], grid_routes_known[rows]);
    }
    ++rows;
  }
  EXPECT_EQ(last.rfind("(n = " + std::to_string(rows + 1) + " takes about ", 0), 0u) << text;
  EXPECT_NE(last.find(" here; Ctrl-C ends it)"), std::string::npos) << last;
}

}  // namespace
