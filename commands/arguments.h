// The command-line words the front end, the presenter and the exporter share, read here
// once: PROGRAM|all, --scale N|fit, --fullscreen, --report and --page, --paper
// a4|letter, and the kind of target a name is. Each tool says in its own words what is
// wrong (a wrong --page in the same words, from here); this only finds what is.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class Paper { a4, letter };
// "a4" or "letter"; false for anything else.
bool find_paper(std::string_view name, Paper& paper);
const char* paper_name(Paper paper);

// What a target names, by its suffix, whatever its case: a folder of PNG pages unless
// a row here claims it. The exporter has one writer for each kind, in this order.
enum class TargetKind { folder, pdf, html };
inline constexpr std::size_t target_kind_count = 3;
// Whether a table with a row for each kind (its member `kind`) holds them in the kinds'
// order, so that a kind indexes its row.
template <typename Rows>
constexpr bool rows_in_kind_order(const Rows& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (static_cast<std::size_t>(rows[i].kind) != i) return false;
  return true;
}
TargetKind target_kind(std::string_view target);
// Whether --paper goes with targets of this kind.
bool takes_paper(TargetKind kind);

// --scale N|fit as typed: absent, a factor from 1 to 4, or fit.
struct ScaleOption {
  bool given = false;
  bool fit = false;
  int factor = 1;
};

// What one command takes.
struct Takes {
  int operands = 0;        // PROGRAM, then the target
  bool all = false;        // `all` for every program
  bool scale = false;      // --scale N
  bool scale_fit = false;  // … or --scale fit
  bool fullscreen = false; // --fullscreen
  bool present = false;    // --report and --page K (with all, PROGRAM:K), a deck's own
  bool paper = false;      // --paper a4|letter
  bool repeats = false;    // an option given again replaces the first, rather than refused
};

enum class Fault {
  none,
  option_twice,       // `word` the option
  scale_value,        // `word` the value, if `has_value`
  paper_value,        // `word` the value, if `has_value`
  unknown_option,     // `word` the option
  operand_count,      // the operands found are in `arguments.operands`
  unknown_program,    // `word` the name
  paper_without_pdf,  // --paper, and a target of a kind that takes none
  page_value,         // `word` the value of --page, if `has_value`, not of the form it takes
  page_program,       // `word` the PROGRAM of --page PROGRAM:K, a name not in the deck
  page_beyond,        // `word` the value of --page, a page past its program's last
};

struct Arguments {
  std::vector<std::string> operands;  // in order, as typed
  std::string program;                // the first operand: a program's name, or "all"
  bool all = false;
  std::string target;  // the second operand, as typed
  TargetKind kind = TargetKind::folder;
  ScaleOption scale;
  bool paper_given = false;
  Paper paper = Paper::a4;
  bool fullscreen = false, report = false;
  // --page: as typed ("K", or with all "PROGRAM:K"); the page to start on, counted from
  // 1, and the program it is in.
  bool page_given = false;
  std::string page_text, page_program;
  int page = 1;
};

struct Reading {
  Fault fault = Fault::none;
  std::string word;
  bool has_value = false;
  Arguments arguments;
};

// `words` are what follows the command's own name (or its command word). Options may
// stand anywhere among the operands. The first fault found is the one given: an option
// and its value as they come, then the number of operands, then what they name.
Reading read_arguments(const Takes& takes, std::span<const std::string> words);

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

// A wrong --page (a fault of the three page_ kinds) in one line, as every tool says it:
// what it takes, or which pages there are.
std::string page_fault_words(const Reading& reading);

