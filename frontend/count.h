// graphsheets count [graphs|grid|paths] [--up-to N] [--list-too]: the counts' tables as
// text, each count with the time it took here, and each listing with the time it took
// or, past what is listed, would take at the rate measured.
#pragma once
#include "commands/arguments.h"

#include <string>

struct CountChoice {
  std::string table;  // one table's word, or empty for every table
  int up_to = 0;      // the last size; 0 for each table's own
  bool list_too = false;
};

// The words after `count`, as the command line's reader found them: the table and the
// size they name, or their refusal in one line (without the front end's name).
std::string judge_count_words(const Arguments& arguments, CountChoice& choice);
// The tables on standard output; 0, or 1 when it cannot be written.
int print_counts(const CountChoice& choice);
