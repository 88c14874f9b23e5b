// The presenter's state at a page of a program in its deck, all else as it starts: the
// presenter tests' fixtures.
#pragma once
#include "presenter/navigation.h"

inline PresenterState at(int program, int page) {
  PresenterState s;
  s.program = program;
  s.page = page;
  return s;
}
