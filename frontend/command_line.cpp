// The front end's grammar: one table of commands, what each takes, and its usage.
#include "frontend/command_line.h"

#include "frontend/program_names.h"

#include <cstring>
#include <string_view>

namespace {

struct Grammar {
  const char* word;
  Command command;
  int operands;         // PROGRAM, and export's target
  bool takes_all;       // `all` for every program
  bool takes_scale;     // --scale N|fit
  bool takes_present;   // --fullscreen and --report
  bool takes_paper;     // --paper a4|letter
  const char* usage;    // after the front end's name
};

constexpr Grammar grammars[] = {
    {"run", Command::run, 1, false, true, false, false, "run PROGRAM [--scale N|fit]"},
    {"tour", Command::tour, 0, false, true, false, false, "tour [--scale N|fit]"},
    {"present", Command::present, 1, true, true, true, false,
     "present PROGRAM|all [--scale N|fit] [--fullscreen] [--report]"},
    {"export", Command::export_pages, 2, true, false, false, true,
     "export PROGRAM|all DIR|FILE.pdf [--paper a4|letter]"},
    {"help", Command::help, 0, false, false, false, false, "help"},
    {"--version", Command::version, 0, false, false, false, false, "--version"},
};

struct HelpLine {
  const char* usage;
  const char* what;
};

constexpr HelpLine help_lines[] = {
    {"run PROGRAM", "run a program in a window on the desktop"},
    {"run PROGRAM --scale N|fit", "the same, the window N times larger (1 to 4, or fit)"},
    {"tour", "run the eight programs in windows, one after another"},
    {"tour --scale N|fit", "the tour, every window N times larger"},
    {"present PROGRAM|all", "its pages forward and back in one window, for a class"},
    {"present … --scale N|fit", "the same, N times larger; also --fullscreen and --report"},
    {"export PROGRAM DIR", "write its pages as DIR/page-01.png, … (no display needed)"},
    {"export all DIR", "every program's pages and output in DIR, and DIR/index.html"},
    {"export PROGRAM|all FILE.pdf", "the pages as a PDF handout (--paper a4|letter)"},
    {"help", "list these commands"},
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

bool read_scale(const std::string& word, ScaleOption& scale) {
  scale.given = true;
  if (word == "fit") {
    scale.fit = true;
    return true;
  }
  if (word.size() == 1 && word[0] >= '1' && word[0] <= '4') {
    scale.factor = word[0] - '0';
    return true;
  }
  return false;
}

bool ends_with(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The operands' meaning: a known program (or all where it is taken), a target named.
std::string check_operands(const Grammar& g, const Request& r) {
  if (g.operands >= 1 && !(g.takes_all && r.program == "all") &&
      !is_program(r.program))
    return "unknown program \"" + r.program + "\"; the programs are " + joined_program_names(", ") +
           (g.takes_all ? ", or all for every one" : "");
  if (g.operands >= 2 && r.target.empty())
    return "export needs a folder or a FILE.pdf to write, not an empty name";
  if (!r.paper.empty() && !ends_with(r.target, ".pdf"))
    return "--paper goes with a FILE.pdf; a folder gets PNG pages";
  return "";
}

}  // namespace

Parsed parse_command_line(const std::string& name, const std::vector<std::string>& words) {
  if (words.empty()) return refuse("no command; " + name + " help lists the commands");
  const Grammar* g = find_grammar(words[0]);
  if (g == nullptr)
    return refuse("unknown command \"" + words[0] + "\"; " + name + " help lists the commands");
  const std::string usage = "usage: " + name + " " + g->usage;
  Parsed parsed;
  Request& r = parsed.request;
  r.command = g->command;
  std::vector<std::string> operands;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool has_value = i + 1 < words.size();
    if (w == "--scale" && g->takes_scale) {
      if (r.scale.given) return refuse("--scale is given twice; " + usage);
      const std::string value = has_value ? words[++i] : "";
      if (!read_scale(value, r.scale))
        return refuse("--scale takes a whole number from 1 to 4, or fit" +
                      (has_value ? " (not \"" + value + "\")" : std::string()));
    } else if ((w == "--fullscreen" || w == "--report") && g->takes_present) {
      bool& flag = w == "--fullscreen" ? r.fullscreen : r.report;
      if (flag) return refuse(w + " is given twice; " + usage);
      flag = true;
    } else if (w == "--paper" && g->takes_paper) {
      if (!r.paper.empty()) return refuse("--paper is given twice; " + usage);
      r.paper = has_value ? words[++i] : "";
      if (r.paper != "a4" && r.paper != "letter")
        return refuse("--paper takes a4 or letter" +
                      (has_value ? " (not \"" + r.paper + "\")" : std::string()));
    } else if (w.size() > 1 && w[0] == '-') {
      return refuse(std::string(g->word) + " takes no option \"" + w + "\"; " + usage);
    } else {
      operands.push_back(w);
    }
  }
  if (static_cast<int>(operands.size()) != g->operands) return refuse(usage);
  if (g->operands >= 1) r.program = operands[0];
  if (g->operands >= 2) r.target = operands[1];
  if (std::string why = check_operands(*g, r); !why.empty()) return refuse(why);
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
    text += name + " " + usage + line.what + "\n";
  }
  return text + "PROGRAM: " + joined_program_names(" ") + "\n";
}

std::string typed_name(const char* argv0) {
  if (argv0 == nullptr || argv0[0] == '\0') return "graphsheets";
  if (std::strncmp(argv0, "./", 2) == 0 && std::strchr(argv0 + 2, '/') == nullptr) return argv0;
  const char* slash = std::strrchr(argv0, '/');
  return slash != nullptr ? slash + 1 : argv0;
}
