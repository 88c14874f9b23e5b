// The static index page of an export of every program: no script, nothing fetched from
// elsewhere, only the exported pages beside it.
#pragma once
#include "programs/registry.h"

#include <span>
#include <string>

struct ExportedProgram {
  const Program* program;
  int pages;           // written as PROGRAM/page-01.png, … beside the index
  std::string output;  // the program's standard output, byte for byte
};

// HTML text of index.html: for each program in turn its name, its description, its
// standard output and every page, in order.
std::string render_index(std::span<const ExportedProgram> programs);
