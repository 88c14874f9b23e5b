// The suite's programs by name.
#pragma once
#include <span>
#include <string_view>

struct Program {
  const char* name;
  int (*run)();
  const char* description;  // one line
};

std::span<const Program> all_programs();
const Program* find_program(std::string_view name);
