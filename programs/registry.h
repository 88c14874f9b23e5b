// The suite's programs by name: what each is, how to start it, and what one run of it
// gives. Everything that lists the programs reads this (the list is registry.def).
#pragma once
#include "kit/kit.h"
#include "programs/page_words.h"
#include "programs/watched.h"
#include "programs/watcher.h"

#include <span>
#include <string_view>

struct Program {
  const char* name;
  int (*run)();
  const char* description;  // one line
  ScreenText text;          // labels: it reads times.ttf
  int waits;                // advance waits in one run: the pages an export writes
  std::string_view report;  // its standard output, byte for byte
  // What page `page` (from 0) of one run shows, in one line; no words past the last page.
  PageWords (*page_words)(int page);
  Search search;  // whether it has a search to watch
  // Its folder's row of the view of its search; its name is left to the registry's line.
  Watcher (*watcher)();
};

std::span<const Program> all_programs();
const Program* find_program(std::string_view name);
// "census3, census4, …": the names in order, for messages.
const char* program_names();
