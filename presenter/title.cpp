// Window titles.
#include "presenter/title.h"

namespace {

constexpr const char* separator = " \u2014 ";  // an em dash between spaces

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string describe_refusal(const DeckProgram& program, int number) {
  const std::string pages = program.pages == 1
                                ? "has one page"
                                : "has pages 1 to " + std::to_string(program.pages);
  return "no page " + std::to_string(number) + ": " + std::string(program.name) + " " + pages;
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

std::string describe_state(std::span<const DeckProgram> deck, const PresenterState& state,
                           const std::string& notice) {
  const DeckProgram& program = deck[state.program];
  std::string title = std::string(program.name) + separator + "page " +
                      std::to_string(state.page + 1) + " of " + std::to_string(program.pages);
  if (state.page + 1 == program.pages) {
    const std::string report = readable_report(program.report);
    if (!report.empty()) title += separator + report;
  }
  if (state.typed_digits > 0)
    title += separator + ("go to page " + std::to_string(state.typed) + ": Enter");
  if (state.refused >= 0) title += separator + describe_refusal(program, state.refused);
  if (!notice.empty()) title += separator + notice;
  return title;
}
