// Standard error held in an unlinked scratch file and given back.
#include "kit/held_stderr.h"

#include <unistd.h>

HeldStderr hold_stderr() {
  std::fflush(stderr);
  const HeldStderr held{dup(2), std::tmpfile()};
  if (held.saved >= 0 && held.file != nullptr) dup2(fileno(held.file), 2);
  return held;
}

void release_stderr(HeldStderr held, char* text, std::size_t size) {
  text[0] = '\0';
  if (held.saved >= 0 && held.file != nullptr) {
    // Flushed while descriptor 2 still leads to the scratch file, so buffered text lands there;
    // the two share one file offset, which the writes moved, hence the rewind before reading.
    std::fflush(stderr);
    dup2(held.saved, 2);
    std::rewind(held.file);
    text[std::fread(text, 1, size - 1, held.file)] = '\0';
  }
  if (held.saved >= 0) close(held.saved);
  if (held.file != nullptr) std::fclose(held.file);
}

void join_lines(const char* text, char* line, std::size_t size) {
  std::size_t n = 0;
  bool pending_break = false;
  // One pass can write three characters, "; " and one more, and the closing null needs a fourth.
  for (const char* c = text; *c != '\0' && n + 3 < size; ++c) {
    if (*c == '\n' || *c == '\r') {
      pending_break = n > 0;
      continue;
    }
    if (pending_break) line[n++] = ';', line[n++] = ' ';
    pending_break = false;
    line[n++] = *c;
  }
  line[n] = '\0';
}
