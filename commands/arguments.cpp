#include "commands/arguments.h"

#include "commands/program_names.h"

#include <array>
#include <cctype>

namespace {

struct PaperName {
  Paper paper;
  const char* name;
};

constexpr PaperName paper_names[] = {{Paper::a4, "a4"}, {Paper::letter, "letter"}};

struct TargetForm {
  TargetKind kind;
  std::string_view suffix;  // "" for the kind of every other name
  bool takes_paper;
};

// takes_paper indexes this table by the kind's value, so a new kind needs its row at the same
// place as in the enum.
constexpr std::array<TargetForm, target_kind_count> target_forms = {{
    {TargetKind::folder, "", false},
    {TargetKind::pdf, ".pdf", true},
    {TargetKind::html, ".html", false},
}};

static_assert(rows_in_kind_order(target_forms), "one form for each kind of target, in its order");

bool ends_with_any_case(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  const std::string_view tail = text.substr(text.size() - end.size());
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative, hence the casts. "Report.PDF" ends with ".pdf" here.
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) !=
        std::tolower(static_cast<unsigned char>(end[i])))
      return false;
  return true;
}

bool read_scale(std::string_view word, bool fit_taken, ScaleOption& scale) {
  // Where repeats are allowed the last --scale wins, so a digit also clears an earlier "fit". Only
  // the single digits 1 to 4 pass: "0", "5", "22" and the empty word are refused.
  scale.given = true;
  if (word == "fit" && fit_taken) {
    scale.fit = true;
    return true;
  }
  if (word.size() == 1 && word[0] >= '1' && word[0] <= '4') {
    scale.fit = false;
    scale.factor = word[0] - '0';
    return true;
  }
  return false;
}

// "1" to the largest int, without sign or leading zeros: a page's number.
bool read_page_number(std::string_view word, int& page) {
  // Nine digits at most keep n at or below 999999999, so the sum cannot overflow a 32-bit int.
  // `page` is written only on success.
  if (word.empty() || word.size() > 9 || word[0] == '0') return false;
  int n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  page = n;
  return true;
}

// The reading so far, with the fault that ends it. `word` is a copy: it may be one of
// the reading's own.
Reading faulted(Reading& r, Fault kind, std::string word, bool has_value = false) {
  r.fault = kind;
  r.word = std::move(word);
  r.has_value = has_value;
  return r;
}

// --page's value, once the program is known: K for one program, PROGRAM:K for all;
// then the program it names, and whether it has page K (the registry knows its count).
Reading judge_page(Reading& reading) {
  Arguments& a = reading.arguments;
  if (!a.page_given) return reading;
  const std::string value = a.page_text;
  const std::size_t colon = value.rfind(':');
  const bool named = colon != std::string::npos;
  a.page_program = named ? value.substr(0, colon) : a.program;
  // The form has to fit the program: with all, "census5:3" gives program census5 and page 3, while
  // a bare "3" is a fault; for one program it is the other way round.
  if (named != a.all || !read_page_number(named ? value.substr(colon + 1) : value, a.page))
    return faulted(reading, Fault::page_value, value, true);
  // Asked before the page count, so program_pages is given only names that is_program accepts.
  if (!is_program(a.page_program)) return faulted(reading, Fault::page_program, a.page_program);
  if (a.page > program_pages(a.page_program))
    return faulted(reading, Fault::page_beyond, value, true);
  return reading;
}

// The operands' meaning, once their number is right.
Reading judge_operands(const Takes& takes, Reading& reading) {
  Arguments& a = reading.arguments;
  if (takes.operands >= 1 && !takes.count) {
    a.program = a.operands[0];
    a.all = takes.all && a.program == "all";
    if (!a.all && !is_program(a.program))
      return faulted(reading, Fault::unknown_program, a.program);
    if (takes.search && !runs_a_search(a.program))
      return faulted(reading, Fault::no_search, a.program);
  }
  if (takes.operands >= 2) {
    a.target = a.operands[1];
    a.kind = target_kind(a.target);
  }
  if (takes.place != nullptr && !a.operands.empty() && a.operands.back().empty())
    return faulted(reading, Fault::empty_place, "");
  if (a.paper_given && !takes_paper(a.kind))
    return faulted(reading, Fault::paper_without_pdf, "--paper");
  return judge_page(reading);
}

}  // namespace

// The match is exact, so "A4" is not found; `paper` is then left as it was.
bool find_paper(std::string_view name, Paper& paper) {
  for (const PaperName& p : paper_names)
    if (name == p.name) {
      paper = p.paper;
      return true;
    }
  return false;
}

const char* paper_name(Paper paper) {
  for (const PaperName& p : paper_names)
    if (p.paper == paper) return p.name;
  return "";
}

TargetKind target_kind(std::string_view target) {
  // The empty suffix has to be skipped: every name ends with "", so the folder row, being first,
  // would take every target. It is the answer when no other row fits: "out.html" is html, "out" a
  // folder.
  for (const TargetForm& form : target_forms)
    if (!form.suffix.empty() && ends_with_any_case(target, form.suffix)) return form.kind;
  return TargetKind::folder;
}

bool takes_paper(TargetKind kind) {
  return target_forms[static_cast<std::size_t>(kind)].takes_paper;
}

Reading read_arguments(const Takes& takes, std::span<const std::string> words) {
  Reading reading;
  Arguments& a = reading.arguments;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool has_value = i + 1 < words.size();
    if (w == "--scale" && takes.scale) {
      if (a.scale.given && !takes.repeats)
        return faulted(reading, Fault::option_twice, w);
      const std::string value = has_value ? words[++i] : "";
      if (!read_scale(value, takes.scale_fit, a.scale))
        return faulted(reading, Fault::scale_value, value, has_value);
    } else if ((w == "--fullscreen" && takes.fullscreen) || (w == "--report" && takes.present)) {
      bool& flag = w == "--fullscreen" ? a.fullscreen : a.report;
      if (flag && !takes.repeats) return faulted(reading, Fault::option_twice, w);
      flag = true;
    } else if (w == "--page" && takes.present) {
      if (a.page_given && !takes.repeats) return faulted(reading, Fault::option_twice, w);
      if (!has_value) return faulted(reading, Fault::page_value, "");
      a.page_given = true;
      a.page_text = words[++i];  // judged once the operands say whether it is all
    } else if (w == "--paper" && takes.paper) {
      if (a.paper_given && !takes.repeats)
        return faulted(reading, Fault::option_twice, w);
      a.paper_given = true;
      const std::string value = has_value ? words[++i] : "";
      if (!find_paper(value, a.paper))
        return faulted(reading, Fault::paper_value, value, has_value);
    } else if (w == "--up-to" && takes.count) {
      if (a.up_to_given && !takes.repeats) return faulted(reading, Fault::option_twice, w);
      if (!has_value) return faulted(reading, Fault::value_missing, w);
      a.up_to_given = true;
      a.up_to_text = words[++i];  // judged by count, which knows its tables' sizes
    } else if (w == "--list-too" && takes.count) {
      if (a.list_too && !takes.repeats) return faulted(reading, Fault::option_twice, w);
      a.list_too = true;
    } else if (w.size() > 1 && w[0] == '-') {
      return faulted(reading, Fault::unknown_option, w);
    } else {
      a.operands.push_back(w);
    }
  }
  const int operands = static_cast<int>(a.operands.size());
  if (takes.count ? operands > takes.operands : operands != takes.operands)
    return faulted(reading, Fault::operand_count, "");
  return judge_operands(takes, reading);
}
