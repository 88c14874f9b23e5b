// Each program's row of the view of its search, as its folder makes it, in the
// registry's order, named by its line.
#include "watch/watchers.h"

#include <vector>

namespace {

const std::vector<Watcher>& watchers() {
  static const std::vector<Watcher> rows = [] {
    std::vector<Watcher> made;
    for (const Program& p : all_programs()) {
      made.push_back(p.watcher());
      made.back().name = p.name;
    }
    return made;
  }();
  return rows;
}

}  // namespace

std::span<const Watcher> all_watchers() { return watchers(); }

const Watcher* find_watcher(std::string_view name) {
  for (const Watcher& w : watchers())
    if (name == w.name) return &w;
  return nullptr;
}

Recording record_search(const Program& program) {
  Recording r;
  r.program = &program;
  r.watcher = find_watcher(program.name);
  if (r.watcher != nullptr) r.watcher->record(r);
  return r;
}
