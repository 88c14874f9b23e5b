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

std::string describe_state(const DeckProgram& program, const PresenterState& state,
                           const std::string& notice) {
  const int count = page_count(program);
  std::string title = std::string(program.rendered.program->name) + separator + "page " +
                      std::to_string(state.page + 1) + " of " + std::to_string(count);
  if (state.page + 1 == count) {
    const std::string report = readable_report(program.rendered.output);
    if (!report.empty()) title += separator + report;
  }
  if (state.typed_digits > 0)
    title += separator + ("go to page " + std::to_string(state.typed) + ": Enter");
  if (state.refused >= 0) title += separator + describe_refusal(program, state.refused);
  if (!notice.empty()) title += separator + notice;
  return title;
}
