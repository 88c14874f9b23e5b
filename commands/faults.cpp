#include "commands/faults.h"

#include "commands/program_names.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string value_shown(const Reading& r) {
  return r.has_value ? " (not \"" + r.word + "\")" : std::string();
}

// A wrong --page: what it takes, or which pages there are.
std::string page_fault_words(const Reading& r) {
  const Arguments& a = r.arguments;
  switch (r.fault) {
    case Fault::page_value:
      if (!r.has_value) return "--page needs a page number: --page K, or with all --page PROGRAM:K";
      if (a.all) return "with all, --page takes PROGRAM:K, for example census5:3 (not \"" + r.word + "\")";
      return page_number_line("--page", r.word);
    case Fault::page_program:
      return "--page " + a.page_text + ": " + unknown_program_line(r.word, false);
    default:
      return no_such_page_line(a.page_program, a.page);
  }
}

}  // namespace

std::string usage_line(const CommandForm& form) {
  const Takes& t = form.takes;
  std::string usage = "usage: ";
  usage += form.called;
  if (t.operand_words[0] != '\0') usage.append(" ").append(t.operand_words);
  if (t.scale) usage += t.scale_fit ? " [--scale N|fit]" : " [--scale N]";
  if (t.fullscreen) usage += " [--fullscreen]";
  if (t.present) usage += " [--report] [--page K|PROGRAM:K]";
  if (t.paper) usage += " [--paper a4|letter]";
  if (t.count) usage += " [--up-to N] [--list-too]";
  return usage;
}

std::string fault_line(const CommandForm& form, const Reading& r) {
  const std::string usage = usage_line(form);
  switch (r.fault) {
    case Fault::none:
      return "";
    case Fault::option_twice:
      return r.word + " is given twice; " + usage;
    case Fault::scale_value:
      return std::string("--scale takes a whole number from 1 to 4") +
             (form.takes.scale_fit ? ", or fit" : "") + value_shown(r);
    case Fault::paper_value:
      return "--paper takes a4 or letter" + value_shown(r);
    case Fault::unknown_option:
      return form.word + " takes no option \"" + r.word + "\"; " + usage;
    case Fault::operand_count:
      return usage;
    case Fault::unknown_program:
      return unknown_program_line(r.word, form.takes.all);
    case Fault::paper_without_pdf:
      return "--paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages";
    case Fault::page_value:
      return page_fault_words(r) + (r.has_value ? "" : "; " + usage);
    case Fault::page_program: case Fault::page_beyond:
      return page_fault_words(r);
    case Fault::no_search:
      return nothing_to_watch(r.word);
    case Fault::empty_place:
      return form.word + " needs " + form.takes.place + ", not an empty name";
    case Fault::value_missing:
      return r.word + " needs the last size: " + r.word + " N; " + usage;
  }
  return usage;
}

void refuse_command_line(std::string_view tool, const std::string& line) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), line.c_str());
  std::exit(2);
}

void refuse_fault(const CommandForm& form, const Reading& reading) {
  if (reading.fault != Fault::none) refuse_command_line(form.word, fault_line(form, reading));
}

std::string unknown_name_line(std::string_view kind, std::string_view name,
                              const std::string& names) {
  return "unknown " + std::string(kind) + " \"" + std::string(name) + "\"; the " +
         std::string(kind) + "s are " + names;
}

std::string unknown_program_line(std::string_view name, bool all_taken) {
  return unknown_name_line("program", name, joined_program_names(", ")) +
         (all_taken ? ", or all for every one" : "");
}

std::string fill_words(std::string_view words,
                       std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string text(words);
  for (const auto& [name, value] : values) {
    const std::string mark = "{" + std::string(name) + "}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

std::string no_such_page_line(std::string_view program, int page) {
  const int count = program_pages(program);
  return fill_words(count == 1 ? no_page_of_one_words : no_page_words,
                    {{"number", std::to_string(page)},
                     {"program", std::string(program)},
                     {"pages", std::to_string(count)}});
}

std::string page_number_line(std::string_view what, std::string_view typed) {
  return std::string(what) + " takes a page number from 1 (not \"" + std::string(typed) + "\")";
}

std::string nothing_to_watch(std::string_view name) {
  return std::string(name) + " counts without a search, so it has no steps to watch; " +
         "graphsheets count prints its tables";
}

std::string step_list_words(int steps) {
  std::string words = "STEPS takes ";
  words.append(step_list_grammar).append("; this search has ").append(std::to_string(steps));
  return words.append(steps == 1 ? " step" : " steps");
}

Windowless pages_advice() {
  return {"without one export the pages: graphsheets export PROGRAM|all DIR|FILE.pdf|FILE.html",
          "export the pages instead: graphsheets export PROGRAM|all DIR"};
}

std::string frames_advice(const std::string& front_end, std::string_view program) {
  return "write chosen steps' frames without one: " + front_end + " frames " + std::string(program) +
         " 1-5,last DIR";
}
