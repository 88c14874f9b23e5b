/*
 * Expands the program registry into a compile-time array of names, in registry order, to be
 * listed, searched or joined.
 */
#include "frontend/program_names.h"

#include <array>

namespace {

#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, description) name,
constexpr std::array names = {
#include "programs/registry.def"
};
#undef GRAPHSHEETS_PROGRAM

}  // namespace

std::span<const char* const> program_names_in_order() { return names; }

bool is_program(std::string_view name) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

std::string joined_program_names(const char* separator) {
  std::string joined;
  // The separator precedes every name but the first, so none trails.
  for (const char* n : names) joined += (joined.empty() ? "" : separator) + std::string(n);
  return joined;
}
