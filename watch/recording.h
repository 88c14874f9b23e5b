// A program's recorded search in words, for the view that shows it; the recording itself
// is the engines' (programs/recording.h).
#pragma once
#include "programs/recording.h"
#include "programs/registry.h"

#include <string>

// What the step did, in one line of words.
std::string describe_step(const Recording& r, int step);
