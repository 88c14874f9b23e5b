// The window title: where the presenter is, and what it has to say.
#pragma once
#include "presenter/navigation.h"

#include <span>
#include <string>
#include <string_view>

struct DeckProgram {
  std::string_view name;
  int pages;
  std::string_view report;  // its standard output, shown on its last page
};

// "census5 — page 13 of 13 — 728": the program, the page, and on its last page its
// report; then the page number being typed, or the one that has no page; then `notice`.
std::string describe_state(std::span<const DeckProgram> deck, const PresenterState& state,
                           const std::string& notice = "");
// The report on one line: runs of spaces and line breaks as one space, "; " where a
// line ended, nothing before or after.
std::string readable_report(std::string_view report);
