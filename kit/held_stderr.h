// Kit-internal: standard error held aside while SDL connects to the display. Xlib and
// libwayland write their own complaints straight to it ("Authorization required, …");
// a failure then tells them within its one line, and a success passes them on unchanged.
#pragma once
#include <cstddef>
#include <cstdio>

struct HeldStderr {
  int saved;
  std::FILE* file;
};

HeldStderr hold_stderr();
// Puts stderr back and returns in `text` what was written to it meanwhile.
void release_stderr(HeldStderr held, char* text, std::size_t size);
// The lines of `text` joined by "; ", blank lines dropped.
void join_lines(const char* text, char* line, std::size_t size);
