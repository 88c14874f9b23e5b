// The presenter's keys, written once: each row of the table says the keys, what they do
// and the words on the key card. The key presses' meaning, the key card and (checked by
// a test) the manual's and the README's lists of keys all come from it.
#pragma once
#include "presenter/input.h"

#include <array>
#include <span>
#include <string>

// Every action, with the name the browser page's data gives it.
#define GRAPHSHEETS_ACTIONS(X)                                                              \
  X(none) X(next) X(previous) X(first) X(last) X(digit) X(typed_page) X(next_program)      \
  X(previous_program) X(toggle_full_screen) X(toggle_whole_pixels) X(toggle_caption)       \
  X(card) X(escape) X(quit)                                                                \
  /* The view of a search. */                                                              \
  X(play_pause) X(step_forward) X(step_back) X(next_find) X(previous_find) X(faster)       \
  X(slower)

enum class Action {
#define GRAPHSHEETS_ACTION(name) name,
  GRAPHSHEETS_ACTIONS(GRAPHSHEETS_ACTION)
#undef GRAPHSHEETS_ACTION
};

// The views a row acts in: the presenter's pages, the view of a search (watch), both.
enum class View { presenter, watch, both };

// A key as SDL names it ("page down", "return", "f11"), or in one character by what it
// types ("n", "?", "7") on whatever keyboard layout; or a mouse button or the wheel.
struct Key {
  InputKind kind = InputKind::nothing;  // nothing: no key, the rest of a row's keys unused
  const char* name = "";
  bool shift = false;          // only with Shift held; without, with Shift or without it
  const char* word = nullptr;  // as people call it, where not SDL's name in capitals
  // As a browser names it (KeyboardEvent.key: "ArrowRight", " "; "click", "wheeldown"),
  // where not the one character the key types.
  const char* browser = nullptr;
};

struct KeyRow {
  Action action;
  std::array<Key, 10> keys;
  const char* what = nullptr;   // the key card's line; nullptr: the line of the row above
  const char* words = nullptr;  // the keys as that line, the manual and the README say them
  bool several_programs = false;  // on the card only when the deck has several programs
  View view = View::presenter;
  const char* watch_what = nullptr;  // the watch view's card line, where it says otherwise
  bool browser_page = true;  // the browser's page takes it too (a page cannot close its tab)
};

constexpr bool acts_in(const KeyRow& row, View view) {
  return row.view == view || row.view == View::both;
}
// The rows the browser's page reads: the presenter's, but those it has no use for.
constexpr bool in_browser(const KeyRow& row) {
  return row.browser_page && acts_in(row, View::presenter);
}

std::span<const KeyRow> key_rows();

// What the input does in `view`; a typed number's Enter only while `typing` one.
Action action_of(const Input& input, bool typing, View view = View::presenter);
// The key as people call it: "Page Down", "Shift+Tab", "left click".
std::string key_word(const Key& key);
// The key or button as the browser's page names it: "ArrowRight", "n", "contextmenu"; ""
// for none (a key of the view of a search only, the keypad's +).
std::string browser_key(const Key& key);
// The action as the browser page's data names it: "next", "typed_page".
const char* action_name(Action action);
// The lines of the key card; with several programs, the keys that move between them too.
std::span<const KeyCardLine> key_card(bool several_programs);
// The lines of the view of a search's key card.
std::span<const KeyCardLine> watch_key_card();
