// Reading texts without regular expressions.
#include "tests/support/text.h"

#include <cctype>

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // Text ending in a newline adds no empty last line: "a\nb\n" gives two lines, and an empty text
  // gives none.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string run_of(const std::string& text, std::size_t at, bool (*in)(char)) {
  std::size_t end = at;
  while (end < text.size() && in(text[end])) ++end;
  // With `at` past the end, substr would throw, so it is not called.
  return at < end ? text.substr(at, end - at) : "";
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_name_char(char c) { return (c >= 'a' && c <= 'z') || is_digit(c) || c == '-'; }

std::vector<int> numbers_in(const std::string& text) {
  std::vector<int> numbers;
  for (std::size_t at = 0; at < text.size();) {
    if (!is_digit(text[at])) {
      ++at;
      continue;
    }
    int n = 0;
    // A comma is passed over only when a digit follows: in "4,256, then" the first joins 4 and
    // 256, the second ends the number. Group lengths are not checked, so "1,2" reads as 12.
    for (; at < text.size(); ++at) {
      if (is_digit(text[at])) n = n * 10 + (text[at] - '0');
      else if (!(text[at] == ',' && at + 1 < text.size() && is_digit(text[at + 1]))) break;
    }
    numbers.push_back(n);
  }
  return numbers;
}

std::string collapse_spaces(const std::string& text) {
  std::string collapsed;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) collapsed += c;
    else if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
  }
  // One space at most can trail, as none is added after another.
  if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

std::vector<std::pair<std::string, std::string>> named_rows(const std::string& markdown) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const std::string& line : lines_of(markdown)) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::string name = run_of(line, 3, is_name_char);
    // The name starts at 3, past the bar, space and backtick; `census5` is seven long, so its
    // closing backtick must be at 10.
    if (!name.empty() && line.compare(3 + name.size(), 3, "` |") == 0) rows.emplace_back(name, line);
  }
  return rows;
}

std::string markdown_section(const std::string& markdown, const std::string& title) {
  // The newlines on both sides make the heading match a whole line, so "Keys" finds neither "###
  // Keys" nor "## Keys and more".
  const std::size_t start = markdown.find("\n## " + title + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = markdown.find("\n## ", start + 1);
  // Counted from start + 1, this length keeps the newline before the next heading.
  return markdown.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::vector<std::string>> table_rows(const std::string& markdown, const std::string& header) {
  std::vector<std::vector<std::string>> rows;
  bool in_table = false, dashes = false;
  for (const std::string& line : lines_of(markdown)) {
    if (!in_table) {
      in_table = line == header;
      dashes = in_table;
      continue;
    }
    // The first line without a leading bar ends the reading, so a later table under the same
    // header is ignored.
    if (!line.starts_with("|")) break;
    if (dashes) {
      dashes = false;
      continue;
    }
    std::vector<std::string> cells;
    // Each cell needs a bar after it; text beyond the last bar is dropped.
    for (std::size_t at = 1, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
      cells.push_back(collapse_spaces(line.substr(at, bar - at)));
    rows.push_back(cells);
  }
  return rows;
}
