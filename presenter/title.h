// The window title: where the presenter is, and what it has to say.
#pragma once
#include "presenter/navigation.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Between the items of a title: an em dash between spaces. The caption below a page
// joins its items so where they fit on one line, and the browser's page as the title.
constexpr std::string_view title_separator = " \u2014 ";
// "census5 — page 13 of 13 — 728": the items, one after another.
std::string join_title(std::span<const std::string> items);

// "census5 — page 13 of 13 — 728": the program on screen, the page, and on its last page
// its report; then the page number being typed, or the one that has no page; then `notice`.
std::string describe_state(const ProgramPages& program, const PresenterState& state,
                           const std::string& notice = "");
// The same, item by item, for the caption; with `held`, after the report on a last page
// that is the page before it held while the report is printed, the words that say so.
std::vector<std::string> describe_items(const ProgramPages& program, const PresenterState& state,
                                        const std::string& notice, bool held);
// The report on one line: runs of spaces and line breaks as one space, "; " where a
// line ended, nothing before or after.
std::string readable_report(std::string_view report);
