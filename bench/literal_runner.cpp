// bench-literal: the programs drawn with the literal rendering, for the bench's program
// rows to set beside the kit's in the same loop. It reads a program's name a line on
// descriptor 3, runs that program whole, headless, and writes back the seconds it took,
// until the bench closes its end. Built with kit_literal: only the raster routines
// differ from the bench's own runs.
#include "bench/timed_run.h"
#include "programs/registry.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main() {
  std::FILE* requests = fdopen(3, "r");
  std::FILE* replies = fdopen(dup(3), "w");
  if (requests == nullptr || replies == nullptr) {
    std::fprintf(stderr, "bench-literal: no channel on descriptor 3; the bench starts it\n");
    return 1;
  }
  char name[256];
  while (std::fgets(name, sizeof name, requests) != nullptr) {
    name[std::strcspn(name, "\n")] = '\0';
    const Program* program = find_program(name);
    const double seconds = program != nullptr ? time_warm_run(program->run).whole : -1.0;
    std::fprintf(replies, "%.9f\n", seconds);
    std::fflush(replies);
  }
  return 0;
}
