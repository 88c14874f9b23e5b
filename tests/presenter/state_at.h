// The presenter tests' fixtures: the programs of a deck, and the presenter's state at a
// page of one of them, all else as it starts.
#pragma once
#include "presenter/navigation.h"

// A program of the registry as the deck holds it: `pages` blank pages and this report.
inline DeckProgram deck_program(const char* name, int pages, const char* report = "") {
  DeckProgram program;
  program.rendered.program = find_program(name);
  program.rendered.status = 0;
  program.rendered.pages.resize(static_cast<std::size_t>(pages));
  program.rendered.output = report;
  return program;
}

inline PresenterState at(int program, int page) {
  PresenterState s;
  s.program = program;
  s.page = page;
  return s;
}
