// e2e-headless-then-window PROGRAM: renders every program's pages headless, as the page
// library does for a presenter, then runs PROGRAM in a window, in the same process.
// Exits 3 if a headless run changed SDL_VIDEODRIVER.
#include "pages/pages.h"
#include "programs/registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string driver_setting() {
  const char* value = std::getenv("SDL_VIDEODRIVER");
  if (value == nullptr) return "unset";
  std::string quoted(1, '"');
  quoted.append(value).push_back('"');
  return quoted;
}

}  // namespace

int main(int argc, char** argv) {
  const Program* shown = argc == 2 ? find_program(argv[1]) : nullptr;
  if (shown == nullptr) {
    std::fprintf(stderr, "usage: e2e-headless-then-window PROGRAM (%s)\n", program_names());
    return 2;
  }
  const std::string before = driver_setting();
  for (const Program& p : all_programs()) {
    ProgramPages pages;
    std::string error;
    if (!render_pages(p, pages, error) || pages.pages.size() != static_cast<std::size_t>(p.waits)) {
      std::fprintf(stderr, "e2e-headless-then-window: %s: %s\n", p.name,
                   error.empty() ? "wrong number of pages" : error.c_str());
      return 2;
    }
    if (driver_setting() != before) {
      std::fprintf(stderr, "e2e-headless-then-window: %s left SDL_VIDEODRIVER %s, not %s\n",
                   p.name, driver_setting().c_str(), before.c_str());
      return 3;
    }
  }
  return shown->run();
}
