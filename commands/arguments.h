// The command-line words every tool shares, read here once: PROGRAM|all, --scale
// N|fit, --fullscreen, --report and --page, --paper a4|letter, count's --up-to and
// --list-too, and the kind of target a name is. What is wrong is found here and said in
// one line by commands/faults.h, the same for every tool.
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
  const char* operand_words = "";  // the operands as the usage names them: "PROGRAM|all DIR"
  bool all = false;        // `all` for every program
  bool scale = false;      // --scale N
  bool scale_fit = false;  // … or --scale fit
  bool fullscreen = false; // --fullscreen
  bool present = false;    // --report and --page K (with all, PROGRAM:K), a deck's own
  bool paper = false;      // --paper a4|letter
  bool repeats = false;    // an option given again replaces the first, rather than refused
  bool search = false;     // the program must run a search: its steps are watched
  // What the last operand names, for a command that writes there: an empty name is no
  // place to write ("a folder to write the frames in"); nullptr for no such operand.
  const char* place = nullptr;
  bool count = false;      // count's own: at most `operands` operands, a table's word, not a
                           // program; --up-to N and --list-too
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
  no_search,          // `word` the program, one that counts without a search
  empty_place,        // the last operand, where the command writes, is an empty name
  value_missing,      // `word` an option whose value is missing (--up-to)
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
  // count's: --up-to as typed (judged by count, which knows its tables), --list-too.
  bool up_to_given = false, list_too = false;
  std::string up_to_text;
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
