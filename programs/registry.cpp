// The registry of the suite's programs, made from registry.def.
#include "programs/registry.h"

#include <array>
#include <string>

// The list is expanded twice: first to declare each program's functions in its own namespace, then
// to build one constant table whose rows take their addresses. The lookups and the joined names
// all read that table, in list order.
#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, search, description) \
  namespace ns {                                                                               \
  int entry();                                                                                 \
  PageWords page_words(int page);                                                              \
  Watcher watcher();                                                                           \
  }
#include "programs/registry.def"
#undef GRAPHSHEETS_PROGRAM

namespace {

using namespace std::string_view_literals;

// The empty literal joins onto the report's literal, making a string_view whose length counts any
// zero bytes inside.
#define GRAPHSHEETS_PROGRAM(name, folder, ns, entry, text, waits, report, search, description) \
  Program{name, ns::entry, description, text, waits, report ""sv, ns::page_words, search,      \
          ns::watcher},
constexpr std::array programs = {
#include "programs/registry.def"
};
#undef GRAPHSHEETS_PROGRAM

}  // namespace

std::span<const Program> all_programs() { return programs; }

// Matches the whole name exactly; the pointer leads into the static table, so it stays valid.
const Program* find_program(std::string_view name) {
  for (const Program& p : programs)
    if (name == p.name) return &p;
  return nullptr;
}

const char* program_names() {
  // Built on the first call and kept, so the returned pointer outlives the call.
  static const std::string names = [] {
    std::string joined;
    for (const Program& p : programs) joined += (joined.empty() ? "" : ", ") + std::string(p.name);
    return joined;
  }();
  return names.c_str();
}
