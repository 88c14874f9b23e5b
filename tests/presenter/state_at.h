// The presenter tests' fixtures: the programs of a deck, and the presenter's state at a
// page of one of them, all else as it starts.
#pragma once
#include "presenter/keys.h"
#include "presenter/navigation.h"

#include <string>
#include <vector>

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

// Every program as an export of them all holds it, its pages and report as the registry
// says; or the one program named.
inline std::vector<DeckProgram> deck_of(const std::string& name) {
  std::vector<DeckProgram> deck;
  for (const Program& p : all_programs())
    if (name == "all" || name == p.name)
      deck.push_back(deck_program(p.name, p.waits, std::string(p.report).c_str()));
  return deck;
}

// A key by the browser's name, "Shift+" before it for Shift held, as the window reads
// it: SDL's name from the key table, and the character it types.
inline Input input_of(std::string name) {
  Input input;
  input.kind = InputKind::key;
  if (name.starts_with("Shift+")) input.shift = true, name = name.substr(6);
  input.name = name;
  for (const KeyRow& row : key_rows())
    for (const Key& key : row.keys)
      if (key.kind == InputKind::key && browser_key(key) == name && input.name == name)
        input.name = key.name;
  if (input.name.size() == 1) input.character = input.name[0];
  return input;
}
