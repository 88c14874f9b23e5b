// What every tool says of a command line it cannot take, written once: each tool prints
// "TOOL: " and one of these lines on stderr and exits 2. The front end, the presenter,
// the exporter, the watcher and the small tools all read their words here, and one
// table of cases (tests/commands/) holds each of them to these words.
#pragma once
#include "commands/arguments.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// A page number a program lacks, in the words the command line's --page and the
// presenter's title (in the window and the browser) both say it; {number}, {program} and
// {pages} stand for what they name.
constexpr const char* no_page_words = "no page {number}: {program} has pages 1 to {pages}";
constexpr const char* no_page_of_one_words = "no page {number}: {program} has one page";
// `words` with each {name} of `values` put in; any other {name} left as it stands.
std::string fill_words(std::string_view words,
                       std::initializer_list<std::pair<std::string_view, std::string>> values);

// How a tool, or a command of the front end, is called.
struct CommandForm {
  std::string word;    // its own word, as "WORD takes no option" says it: "run", "presenter"
  std::string called;  // as its usage calls it: "graphsheets run", "presenter"
  Takes takes;
};

// "usage: CALLED OPERANDS [--scale N|fit] [--fullscreen] …": the operands as the form
// names them, then each option it takes, in one order for every tool.
std::string usage_line(const CommandForm& form);
// The reading's fault in one line; "" for none.
std::string fault_line(const CommandForm& form, const Reading& reading);
// "TOOL: LINE" on stderr, and the exit status of a wrong command line, 2.
[[noreturn]] void refuse_command_line(std::string_view tool, const std::string& line);
// A tool's own reading: its fault, if it has one, refused so, the form's word the tool.
void refuse_fault(const CommandForm& form, const Reading& reading);

// "unknown KIND "NAME"; the KINDs are A, B, C": `names` the list, joined with ", ".
std::string unknown_name_line(std::string_view kind, std::string_view name,
                              const std::string& names);
// The same for a program, ending ", or all for every one" where `all` is taken.
std::string unknown_program_line(std::string_view name, bool all_taken);
// "no page 14: census5 has pages 1 to 13" ("has one page" for a program of one).
std::string no_such_page_line(std::string_view program, int page);
// "WHAT takes a page number from 1 (not "TYPED")".
std::string page_number_line(std::string_view what, std::string_view typed);
// The one line for a program without a search, which has no steps to watch.
std::string nothing_to_watch(std::string_view name);

// The grammar of a list of steps (frames' STEPS), as the help, the man page and the
// reader's refusal all give it.
inline constexpr const char* step_list_grammar =
    "step numbers from 1 (no leading zero), ranges such as 1-10, and last for the last "
    "step, with one comma between each and the next";
// What follows a refused list: "STEPS takes GRAMMAR; this search has N steps".
std::string step_list_words(int steps);

// What a user who cannot have a window can do instead, the last words of a tool's
// refusal to open one: with no display at all, and with one that cannot be used.
struct Windowless {
  std::string no_display;
  std::string elsewhere;
};
// The pages exported instead, as the presenter says it.
Windowless pages_advice();

// What a user without a display can have of a search instead of watching it, as every
// tool says it: "write chosen steps' frames without one: graphsheets frames PROGRAM
// 1-5,last DIR", `front_end` as the user calls it. The first steps and the last are
// steps every program's search has.
std::string frames_advice(const std::string& front_end, std::string_view program);
