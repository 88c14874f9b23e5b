// Plain reading of the texts the tests check: lines, runs of characters, white space.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Every line without its '\n'; a last line without one too.
std::vector<std::string> lines_of(const std::string& text);

// The longest run of characters that `in` takes, from `at` on ("" when none or past the end).
std::string run_of(const std::string& text, std::size_t at, bool (*in)(char));
bool is_digit(char c);
bool is_name_char(char c);  // a-z, 0-9 and '-', as in the programs' names

// Every number in the text in order, a comma between digits read as grouping:
// "routes 222 to 4,256, then 7" gives 222, 4256 and 7.
std::vector<int> numbers_in(const std::string& text);

// Runs of white space as one space, none at either end.
std::string collapse_spaces(const std::string& text);

// The rows of a Markdown table whose first cell is a name in backticks ("| `census5` |
// …"): each name with its whole row, in order.
std::vector<std::pair<std::string, std::string>> named_rows(const std::string& markdown);

// The text of the Markdown section "## TITLE", up to the next "## " heading ("" when none).
std::string markdown_section(const std::string& markdown, const std::string& title);

// The cells of each row of the Markdown table whose header row is `header` ("| action |
// keys |"), each trimmed, the row of dashes below the header left out; none when the
// text has no such table.
std::vector<std::vector<std::string>> table_rows(const std::string& markdown, const std::string& header);
