// Window titles.
#include "presenter/title.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string refusal_words(const ProgramPages& program) {
  const int count = static_cast<int>(program.pages.size());
  // {number} is left in the words for describe_items to fill.
  return fill_words(count == 1 ? title_words::refused_one_page : title_words::refused,
                    {{"program", program.program->name}, {"pages", std::to_string(count)}});
}

std::string readable_report(std::string_view report) {
  std::string line;
  bool blank = false, broken = false;
  for (char c : report) {
    if (is_blank(c)) {
      // A run of blanks is only noted here and written before the next visible character, so none
      // is left at the end: "728 \n ok\n" becomes "728; ok".
      blank = true;
      broken = broken || c == '\n';
      continue;
    }
    // Control characters vanish without ending a run of blanks. The cast keeps bytes from 128 up,
    // as in UTF-8, where char is signed.
    if (static_cast<unsigned char>(c) < 32 || c == 127) continue;
    if (blank && !line.empty()) line += broken ? "; " : " ";
    blank = broken = false;
    line += c;
  }
  return line;
}

std::vector<std::string> place_items(const std::string& first, const ProgramPages& program,
                                     int page, bool held) {
  const int count = static_cast<int>(program.pages.size());
  std::vector<std::string> items = {
      first, fill_words(title_words::place,
                        {{"page", std::to_string(page + 1)}, {"pages", std::to_string(count)}})};
  // `page` counts from 0: page 12 of 13 reads "page 13 of 13" and is the last.
  if (page + 1 == count) {
    const std::string report = readable_report(program.output);
    if (!report.empty()) items.push_back(report);
    if (!report.empty() && held && last_page_repeats(program)) items.push_back(title_words::held);
  }
  return items;
}

std::vector<std::string> describe_items(const ProgramPages& program, const PresenterState& state,
                                        const std::string& notice, bool held) {
  std::vector<std::string> items = place_items(program.program->name, program, state.page, held);
  // The digits are counted apart from the value, so that a typed 0 shows too.
  if (state.typed_digits > 0)
    items.push_back(fill_words(title_words::typed, {{"number", std::to_string(state.typed)}}));
  // A negative `refused` means none; 0 is a number that can be refused.
  if (state.refused >= 0)
    items.push_back(
        fill_words(refusal_words(program), {{"number", std::to_string(state.refused)}}));
  if (!notice.empty()) items.push_back(notice);
  return items;
}

std::string join_title(std::span<const std::string> items) {
  std::string title;
  for (const std::string& item : items) {
    // Tested on the title so far, so an empty first item brings no separator.
    if (!title.empty()) title += title_separator;
    title += item;
  }
  return title;
}

std::string describe_state(const ProgramPages& program, const PresenterState& state,
                           const std::string& notice) {
  // The title passes false for `held`, so those words are left to callers of describe_items.
  return join_title(describe_items(program, state, notice, false));
}
