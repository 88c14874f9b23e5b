// The front end's grammar: one table of commands, what each takes, and its usage.
#include "frontend/command_line.h"

#include "commands/program_names.h"

#include <cstring>
#include <span>
#include <string_view>

namespace {

struct Grammar {
  const char* word;
  Command command;
  Takes takes;
  const char* usage;  // after the front end's name
  // The refusal of an empty last operand, for a command whose last operand is where it
  // writes: the working directory is no name for that.
  const char* empty_place = nullptr;
};

constexpr Grammar grammars[] = {
    {"run", Command::run, {.operands = 1, .scale = true, .scale_fit = true},
     "run PROGRAM [--scale N|fit]"},
    {"tour", Command::tour, {.scale = true, .scale_fit = true}, "tour [--scale N|fit]"},
    {"present", Command::present,
     {.operands = 1, .all = true, .scale = true, .scale_fit = true, .fullscreen = true,
      .present = true},
     "present PROGRAM|all [--scale N|fit] [--fullscreen] [--report] [--page K|PROGRAM:K]"},
    {"watch", Command::watch, {.operands = 1, .scale = true, .scale_fit = true, .fullscreen = true},
     "watch PROGRAM [--scale N|fit] [--fullscreen]"},
    {"frames", Command::frames, {.operands = 3}, "frames PROGRAM STEPS DIR",
     "frames needs a folder to write the frames in, not an empty name"},
    {"export", Command::export_pages, {.operands = 2, .all = true, .paper = true},
     "export PROGRAM|all DIR|FILE.pdf|FILE.html [--paper a4|letter]",
     "export needs a folder, a FILE.pdf or a FILE.html to write, not an empty name"},
    {"count", Command::count, {}, "count [graphs|grid|paths] [--up-to N] [--list-too]"},
    {"help", Command::help, {}, "help"},
    {"--help", Command::help, {}, "--help"},
    {"-h", Command::help, {}, "-h"},
    {"--version", Command::version, {}, "--version"},
};

struct HelpLine {
  const char* usage;
  const char* what;
};

constexpr HelpLine help_lines[] = {
    {"run PROGRAM", "run a program in a window on the desktop"},
    {"run PROGRAM --scale N|fit", "the same, the window N times larger (1 to 4, or fit)"},
    {"tour", "run the {count} programs in windows, one after another"},
    {"tour --scale N|fit", "the tour, every window N times larger"},
    {"present PROGRAM|all", "its pages forward and back in one window, for a class"},
    {"present … --scale N|fit", "the same, N times larger; also --fullscreen and --report"},
    {"present … --page K", "start at page K (with all, PROGRAM:K); there H shows its keys"},
    {"watch PROGRAM", "its search step by step: play, pause, step, jump"},
    {"frames PROGRAM STEPS DIR", "those steps' frames (1-10,last) as PNG files in DIR"},
    {"export PROGRAM DIR", "write its pages as DIR/page-01.png, … (no display needed)"},
    {"export all DIR", "every program's pages and output in DIR, with index.html and present.html"},
    {"export PROGRAM|all FILE.pdf", "the pages as a PDF handout (--paper a4|letter)"},
    {"export PROGRAM|all FILE.html", "the pages in one file that presents them in a browser"},
    {"count [graphs|grid|paths]", "count far past what can be listed, timed, beside the listing"},
    {"count … --up-to N", "to size N; --list-too lists further, for the patient"},
    {"help", "list these commands (also --help, -h)"},
    {"--version", "print the version"},
};

const Grammar* find_grammar(std::string_view word) {
  for (const Grammar& g : grammars)
    if (word == g.word) return &g;
  return nullptr;
}

Parsed refuse(std::string error) {
  Parsed p;
  p.error = std::move(error);
  return p;
}

// "{count}" in a help line: how many programs there are, in words.
std::string with_count(std::string what) {
  const std::string mark = "{count}";
  if (const std::size_t at = what.find(mark); at != std::string::npos)
    what.replace(at, mark.size(), number_word(program_names_in_order().size()));
  return what;
}

std::string value_shown(const Reading& r) {
  return r.has_value ? " (not \"" + r.word + "\")" : std::string();
}

// What is wrong, in the front end's words.
std::string refusal(const Grammar& g, const Reading& r, const std::string& usage) {
  // An empty name is no place to write: that comes before what goes with one.
  const bool placed = r.fault == Fault::none || r.fault == Fault::paper_without_pdf;
  if (placed && g.empty_place != nullptr && r.arguments.operands.back().empty())
    return g.empty_place;
  switch (r.fault) {
    case Fault::none:
      return "";
    case Fault::option_twice:
      return r.word + " is given twice; " + usage;
    case Fault::scale_value:
      return "--scale takes a whole number from 1 to 4, or fit" + value_shown(r);
    case Fault::paper_value:
      return "--paper takes a4 or letter" + value_shown(r);
    case Fault::unknown_option:
      return std::string(g.word) + " takes no option \"" + r.word + "\"; " + usage;
    case Fault::operand_count:
      return usage;
    case Fault::unknown_program:
      return "unknown program \"" + r.word + "\"; the programs are " +
             joined_program_names(", ") + (g.takes.all ? ", or all for every one" : "");
    case Fault::paper_without_pdf:
      return "--paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages";
    case Fault::page_value:
      return page_fault_words(r) + (r.has_value ? "" : "; " + usage);
    case Fault::page_program: case Fault::page_beyond:
      return page_fault_words(r);
  }
  return usage;
}

}  // namespace

Parsed parse_command_line(const std::string& name, const std::vector<std::string>& words) {
  if (words.empty()) return refuse("no command; " + name + " help lists the commands");
  const Grammar* g = find_grammar(words[0]);
  if (g == nullptr)
    return refuse("unknown command \"" + words[0] + "\"; " + name + " help lists the commands");
  const std::string usage = "usage: " + name + " " + g->usage;
  if (g->command == Command::count) {
    Parsed parsed;
    parsed.error = read_count_words(std::span(words).subspan(1), usage, parsed.request.count);
    parsed.request.command = Command::count;
    parsed.ok = parsed.error.empty();
    return parsed;
  }
  const Reading reading = read_arguments(g->takes, std::span(words).subspan(1));
  if (std::string why = refusal(*g, reading, usage); !why.empty()) return refuse(why);
  const bool watches = g->command == Command::watch || g->command == Command::frames;
  if (watches && !runs_a_search(reading.arguments.program))
    return refuse(nothing_to_watch(reading.arguments.program));
  Parsed parsed;
  parsed.request = {g->command, reading.arguments, {}};
  parsed.ok = true;
  return parsed;
}

std::string help_text(const std::string& name) {
  std::string text;
  for (const HelpLine& line : help_lines) {
    std::string usage = line.usage;
    // Padded by characters, not bytes: "…" is one.
    const std::size_t shown = usage.size() - (usage.find("…") != std::string::npos ? 2 : 0);
    usage.append(shown < 30 ? 30 - shown : 1, ' ');
    text += name + " " + usage + with_count(line.what) + "\n";
  }
  return text + "PROGRAM: " + joined_program_names(" ") + "\n";
}

std::string typed_name(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') return "graphsheets";
  if (std::strncmp(argv0, "./", 2) == 0 && std::strchr(argv0 + 2, '/') == nullptr) return argv0;
  const char* slash = std::strrchr(argv0, '/');
  return slash != nullptr ? slash + 1 : argv0;
}
