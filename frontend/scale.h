// --scale N|fit against the desktop: the factor to use, what to say about it, or why
// it cannot be.
#pragma once
#include "commands/arguments.h"
#include "kit/desktop.h"

#include <string>

struct Factor {
  bool ok = true;
  int factor = 1;
  std::string note;   // a line worth saying before the window opens, or empty
  std::string error;  // why the option is refused, when not ok
};

Factor choose_factor(const ScaleOption& scale, const Desktop& desktop);
