// Window titles.
#include "presenter/title.h"

namespace {

constexpr const char* separator = " \u2014 ";  // an em dash between spaces

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string describe_refusal(const DeckProgram& program, int number) {
  const int count = page_count(program);
  const std::string pages = count == 1 ? "has one page" : "has pages 1 to " + std::to_string(count);
  return "no page " + std::to_string(number) + ": " + program.rendered.program->name + " " + pages;
}

// The last page is the one before it again: a census holds its last sheet while the
// count is printed.
bool last_page_held(const DeckProgram& program) {
  const std::vector<Page>& pages = program.rendered.pages;
  if (pages.size() < 2) return false;
  const Page& last = pages.back();
  const Page& before = pages[pages.size() - 2];
  return last.indices == before.indices && last.palette == before.palette;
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

std::vector<std::string> describe_items(const DeckProgram& program, const PresenterState& state,
                                        const std::string& notice, bool held) {
  const int count = page_count(program);
  std::vector<std::string> items = {program.rendered.program->name,
                                    "page " + std::to_string(state.page + 1) + " of " +
                                        std::to_string(count)};
  if (state.page + 1 == count) {
    const std::string report = readable_report(program.rendered.output);
    if (!report.empty()) items.push_back(report);
    if (!report.empty() && held && last_page_held(program))
      items.push_back("the count, printed while this page is held");
  }
  if (state.typed_digits > 0) items.push_back("go to page " + std::to_string(state.typed) + ": Enter");
  if (state.refused >= 0) items.push_back(describe_refusal(program, state.refused));
  if (!notice.empty()) items.push_back(notice);
  return items;
}

std::string describe_state(const DeckProgram& program, const PresenterState& state,
                           const std::string& notice) {
  std::string title;
  for (const std::string& item : describe_items(program, state, notice, false))
    title += (title.empty() ? "" : separator) + item;
  return title;
}
