/*
 * Expands registry.def once for each column needed, giving parallel constexpr arrays in which one
 * index means the same program throughout. The lookups scan the names for an exact match and read
 * the other array at the index found; an unknown name yields false or 0. The arrays last for the
 * whole run, so the span handed out never dangles.
 */
#include "commands/program_names.h"

#include "kit/kit.h"
#include "programs/watched.h"

#include <array>

namespace {

#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, search, description) name,
constexpr std::array names = {
#include "programs/registry.def"
};
#undef GRAPHSHEETS_PROGRAM

// Each column needs its own definition of the macro, undefined again after the include; all of
// them must match the registry's nine parameters.
#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, search, description) \
  text == ScreenText::labels,
constexpr std::array labels = {
#include "programs/registry.def"
};
#undef GRAPHSHEETS_PROGRAM

#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, search, description) waits,
constexpr std::array pages = {
#include "programs/registry.def"
};
#undef GRAPHSHEETS_PROGRAM

#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, search, description) \
  search == Search::watched,
constexpr std::array searches = {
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

int program_pages(std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return pages[i];
  return 0;
}

// The separator goes in only once something has been joined, so none leads or trails.
std::string joined_program_names(const char* separator) {
  std::string joined;
  for (const char* n : names) joined += (joined.empty() ? "" : separator) + std::string(n);
  return joined;
}

// "all" matches at every index, so one program with labels is enough.
bool draws_labels(std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if ((name == names[i] || name == "all") && labels[i]) return true;
  return false;
}

bool runs_a_search(std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return searches[i];
  return false;
}

// 12 gives "twelve", 13 gives "13".
std::string number_word(std::size_t n) {
  return n < small_numbers.size() ? small_numbers[n] : std::to_string(n);
}
