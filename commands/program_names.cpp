#include "commands/program_names.h"

#include <array>

namespace {

#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, description) name,
constexpr std::array names = {
#include "programs/registry.def"
};
#undef GRAPHSHEETS_PROGRAM

constexpr std::array<const char*, 13> small_numbers = {"zero", "one",    "two",   "three", "four",
                                                       "five", "six",    "seven", "eight", "nine",
                                                       "ten",  "eleven", "twelve"};

}  // namespace

std::span<const char* const> program_names_in_order() { return names; }

bool is_program(std::string_view name) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

std::string joined_program_names(const char* separator) {
  std::string joined;
  for (const char* n : names) joined += (joined.empty() ? "" : separator) + std::string(n);
  return joined;
}

std::string number_word(std::size_t n) {
  return n < small_numbers.size() ? small_numbers[n] : std::to_string(n);
}
