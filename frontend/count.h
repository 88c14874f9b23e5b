// graphsheets count [graphs|grid|paths] [--up-to N] [--list-too]: the counts' tables as
// text, each count with the time it took here, and each listing with the time it took
// or, past what is listed, would take at the rate measured.
#pragma once
#include <span>
#include <string>

struct CountChoice {
  std::string table;  // one table's word, or empty for every table
  int up_to = 0;      // the last size; 0 for each table's own
  bool list_too = false;
};

// The words after `count`; the refusal in one line (without the front end's name), or
// empty. `usage` is the command's usage line, for the refusals that quote it.
std::string read_count_words(std::span<const std::string> words, const std::string& usage,
                             CountChoice& choice);
// The tables on standard output; 0, or 1 when it cannot be written.
int print_counts(const CountChoice& choice);
