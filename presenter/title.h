// The window title: where the presenter is, and what it has to say.
#pragma once
#include "commands/faults.h"
#include "presenter/navigation.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Between the items of a title: an em dash between spaces. The caption below a page
// joins its items so where they fit on one line, and the browser's page as the title.
constexpr std::string_view title_separator = " \u2014 ";
// "census5 — page 13 of 13 — 728": the items, one after another.
std::string join_title(std::span<const std::string> items);

// The words of the title and the caption, written once: the window fills them in here,
// the browser's page from the data present_html gives it. {page}, {pages}, {number} and
// {program} stand for what they name.
namespace title_words {
constexpr const char* place = "page {page} of {pages}";
constexpr const char* typed = "go to page {number}: Enter";
constexpr const char* refused = no_page_words;  // as the command line refuses a --page
constexpr const char* refused_one_page = no_page_of_one_words;
constexpr const char* held = "the count, printed while this page is held";
// What a press of Z or I turned on.
constexpr const char* whole_pixels = "full screen: whole pixels only";
constexpr const char* fill_screen = "full screen: fill the screen";
constexpr const char* kept_on = "caption kept on";
constexpr const char* kept_off = "caption kept off";
constexpr const char* after_each_turn = "caption after each turn";
}  // namespace title_words

// The refusal of a typed page number in `program`, all but the {number} filled in.
std::string refusal_words(const ProgramPages& program);
// The items that say where one is: `first` (the program's name, or the page's words),
// "page k of n", and on the last page the report; with `held`, on a last page that
// repeats the page before it while the report is printed, the words that say so.
std::vector<std::string> place_items(const std::string& first, const ProgramPages& program,
                                     int page, bool held);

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
