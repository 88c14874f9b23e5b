// The front end's grammar: one table of commands, what each takes, and its usage.
#include "frontend/command_line.h"

#include "commands/faults.h"
#include "commands/program_names.h"

#include <cstring>
#include <span>
#include <string_view>

namespace {

// Ties a first word to its command and to the rules by which the words after it are read. Several
// words may share one command, as help, --help and -h do.
struct Grammar {
  const char* word;
  Command command;
  Takes takes;  // with the operands as its usage names them
};

// Designated initialisers must keep the order in which Takes declares its fields; a field left out
// keeps its default. The help text does not come from this table, so a new command needs a row in
// help_lines too.
constexpr Grammar grammars[] = {
    {"run", Command::run, {.operands = 1, .operand_words = "PROGRAM", .scale = true, .scale_fit = true}},
    {"tour", Command::tour, {.scale = true, .scale_fit = true}},
    {"present", Command::present,
     {.operands = 1, .operand_words = "PROGRAM|all", .all = true, .scale = true, .scale_fit = true,
      .fullscreen = true, .present = true}},
    {"watch", Command::watch,
     {.operands = 1, .operand_words = "PROGRAM", .scale = true, .scale_fit = true, .fullscreen = true,
      .search = true}},
    {"frames", Command::frames,
     {.operands = 3, .operand_words = "PROGRAM STEPS DIR", .search = true,
      .place = "a folder to write the frames in"}},
    {"export", Command::export_pages,
     {.operands = 2, .operand_words = "PROGRAM|all DIR|FILE.pdf|FILE.html", .all = true, .paper = true,
      .place = "a folder, a FILE.pdf or a FILE.html to write"}},
    {"count", Command::count, {.operands = 1, .operand_words = "[graphs|grid|paths]", .count = true}},
    {"help", Command::help, {}},
    {"--help", Command::help, {}},
    {"-h", Command::help, {}},
    {"--version", Command::version, {}},
};

// The usage is written without the front end's name, which help_text puts in front; the
// description may hold "{count}".
struct HelpLine {
  const char* usage;
  const char* what;
};

// Printed in this order. A usage may hold one "…" at most, since the padding in help_text corrects
// for a single one.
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

// Matches the whole word, case included. The pointer is into the static table, so it stays valid;
// null means an unknown command.
const Grammar* find_grammar(std::string_view word) {
  for (const Grammar& g : grammars)
    if (word == g.word) return &g;
  return nullptr;
}

// Leaves ok false and the request at its defaults, so a caller must test ok before using the
// command.
Parsed refuse(std::string error) {
  Parsed p;
  p.error = std::move(error);
  return p;
}

// "{count}" in a help line: how many programs there are, in words.
std::string with_count(std::string what) {
  // Only the first mark is replaced; a line without one comes back unchanged. With twelve programs
  // the tour's line reads "run the twelve programs".
  const std::string mark = "{count}";
  if (const std::size_t at = what.find(mark); at != std::string::npos)
    what.replace(at, mark.size(), number_word(program_names_in_order().size()));
  return what;
}

}  // namespace

// The first word picks the grammar, and the rest are read against what it takes. ok is set last,
// so every earlier return is a refusal carrying its error line.
Parsed parse_command_line(const std::string& name, const std::vector<std::string>& words) {
  if (words.empty()) return refuse("no command; " + name + " help lists the commands");
  const Grammar* g = find_grammar(words[0]);
  if (g == nullptr)
    return refuse("unknown command \"" + words[0] + "\"; " + name + " help lists the commands");
  // The form carries the command both bare and as typed, such as "run" and "./graphsheets run",
  // for the fault line to quote.
  const CommandForm form{g->word, name + " " + g->word, g->takes};
  // Dropping the first word is valid because an empty list was refused above; a command typed
  // alone leaves an empty span.
  const Reading reading = read_arguments(g->takes, std::span(words).subspan(1));
  if (reading.fault != Fault::none) return refuse(fault_line(form, reading));
  Parsed parsed;
  parsed.request = {g->command, reading.arguments, {}};
  // count has rules beyond its grammar: the table must exist and --up-to must fit its range. The
  // judge fills request.count as it goes, so a refusal here returns a partly filled request with
  // ok false.
  if (g->command == Command::count) {
    parsed.error = judge_count_words(reading.arguments, parsed.request.count);
    if (!parsed.error.empty()) return parsed;
  }
  parsed.ok = true;
  return parsed;
}

std::string help_text(const std::string& name) {
  std::string text;
  for (const HelpLine& line : help_lines) {
    std::string usage = line.usage;
    // Padded by characters, not bytes: "…" is one.
    const std::size_t shown = usage.size() - (usage.find("…") != std::string::npos ? 2 : 0);
    // Descriptions line up 30 characters after the name and its space: "tour" gets 26 spaces, and
    // "present … --page K", 20 bytes but 18 characters, gets 12. A usage of 30 or more still gets
    // one space.
    usage.append(shown < 30 ? 30 - shown : 1, ' ');
    text += name + " " + usage + with_count(line.what) + "\n";
  }
  return text + "PROGRAM: " + joined_program_names(" ") + "\n";
}

// A null or empty argv0, which a caller of exec can pass, falls back to a fixed name.
// "./graphsheets" is kept whole so that the quoted command can be typed again, while
// "./bin/graphsheets" and "/usr/bin/graphsheets" both become "graphsheets".
std::string typed_name(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') return "graphsheets";
  if (std::strncmp(argv0, "./", 2) == 0 && std::strchr(argv0 + 2, '/') == nullptr) return argv0;
  const char* slash = std::strrchr(argv0, '/');
  return slash != nullptr ? slash + 1 : argv0;
}
