// Window titles.
#include "presenter/title.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string describe_refusal(const ProgramPages& program, int number) {
  const int count = static_cast<int>(program.pages.size());
  const std::string pages = count == 1 ? "has one page" : "has pages 1 to " + std::to_string(count);
  return "no page " + std::to_string(number) + ": " + program.program->name + " " + pages;
}

}  // namespace

std::string readable_report(std::string_view report) {
  std::string line;
  bool blank = false, broken = false;
  for (char c : report) {
    if (is_blank(c)) {
      blank = true;
      broken = broken || c == '\n';
      continue;
    }
    if (static_cast<unsigned char>(c) < 32 || c == 127) continue;
    if (blank && !line.empty()) line += broken ? "; " : " ";
    blank = broken = false;
    line += c;
  }
  return line;
}

std::vector<std::string> describe_items(const ProgramPages& program, const PresenterState& state,
                                        const std::string& notice, bool held) {
  const int count = static_cast<int>(program.pages.size());
  std::vector<std::string> items = {program.program->name,
                                    "page " + std::to_string(state.page + 1) + " of " +
                                        std::to_string(count)};
  if (state.page + 1 == count) {
    const std::string report = readable_report(program.output);
    if (!report.empty()) items.push_back(report);
    if (!report.empty() && held && last_page_repeats(program))
      items.push_back("the count, printed while this page is held");
  }
  if (state.typed_digits > 0) items.push_back("go to page " + std::to_string(state.typed) + ": Enter");
  if (state.refused >= 0) items.push_back(describe_refusal(program, state.refused));
  if (!notice.empty()) items.push_back(notice);
  return items;
}

std::string join_title(std::span<const std::string> items) {
  std::string title;
  for (const std::string& item : items) {
    if (!title.empty()) title += title_separator;
    title += item;
  }
  return title;
}

std::string describe_state(const ProgramPages& program, const PresenterState& state,
                           const std::string& notice) {
  return join_title(describe_items(program, state, notice, false));
}
