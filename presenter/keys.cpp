// The presenter's keys, following slide viewers: forward and back, first and last, a
// page by its number, the next and previous program, full screen, the key card, quit.
// Ctrl-C and the window's close button quit at any moment, card or not: they are the
// step's own, not keys of this table.
#include "presenter/keys.h"

#include <vector>

namespace {

// Shift stays false here, which matches() reads as "with or without Shift", and a null word makes
// key_word() build the words from the name.
constexpr Key key(const char* name, const char* word = nullptr) {
  return {InputKind::key, name, false, word};
}
constexpr Key shifted(const char* name) { return {InputKind::key, name, true, nullptr}; }
// The name stays empty because matches() compares a button or the wheel by kind alone; the word is
// therefore needed, or key_word() would return an empty string.
constexpr Key button(InputKind kind, const char* word) { return {kind, "", false, word}; }
constexpr Key digit(const char* name) { return key(name, "its number"); }

// Row order is the order of the card's lines. A key may stand in several rows, as Space does for
// next and play_pause, or Enter for next and typed_page: action_of() settles it by view and rank,
// and between equals the earlier row wins. A row without its own line must follow the row whose
// line speaks for it.
constexpr KeyRow rows[] = {
    {Action::next,
     {key("right"), key("down"), key("space"), key("return", "Enter"), key("enter", "Enter"),
      key("page down"), key("n"), button(InputKind::left_click, "left click"),
      button(InputKind::wheel_down, "wheel down")},
     "Next page", "Right, Down, Space, Enter, Page Down, N, left click, wheel down"},
    {Action::previous,
     {key("left"), key("up"), key("backspace"), key("page up"), key("p"),
      button(InputKind::right_click, "right click"), button(InputKind::wheel_up, "wheel up")},
     "Previous page", "Left, Up, Backspace, Page Up, P, right click, wheel up"},
    {Action::first, {key("home")}, "First, last page", "Home, End", false, View::both,
     "First, last step"},
    {Action::last, {key("end")}, nullptr, nullptr, false, View::both},
    {Action::digit,
     {digit("0"), digit("1"), digit("2"), digit("3"), digit("4"), digit("5"), digit("6"),
      digit("7"), digit("8"), digit("9")},
     "Page by number", "its number, then Enter", false, View::both, "Step by number"},
    {Action::typed_page, {key("return", "Enter"), key("enter", "Enter")}, nullptr, nullptr, false,
     View::both},
    {Action::next_program, {key("tab")}, "Next program", "Tab, or Next on a program's last page",
     true},
    {Action::previous_program, {shifted("tab")}, "Previous program", "Shift+Tab", true},
    {Action::toggle_full_screen, {key("f"), key("f11")}, "Full screen", "F or F11; Escape leaves it",
     false, View::both},
    {Action::toggle_whole_pixels, {key("z")}, "Fill, or whole pixels", "Z, in full screen"},
    {Action::toggle_caption, {key("i")}, "Caption", "I: kept on, kept off, after each turn"},
    {Action::card, {key("h"), key("?")}, "These keys", "H or ?; any key takes them away", false,
     View::both},
    {Action::quit, {key("q")}, "Quit", "Q, Escape, Ctrl-C, or close the window", false, View::both},
    // Out of full screen first, as everywhere else.
    {Action::escape, {key("escape")}, nullptr, nullptr, false, View::both},
    {Action::play_pause, {key("space")}, "Play, pause", "Space", false, View::watch},
    {Action::step_forward, {key("right")}, "Step forward, back", "Right, Left", false, View::watch},
    {Action::step_back, {key("left")}, nullptr, nullptr, false, View::watch},
    {Action::next_find, {key("n")}, "Next, previous find", "N, P", false, View::watch},
    {Action::previous_find, {key("p")}, nullptr, nullptr, false, View::watch},
    {Action::faster, {key("up"), key("+"), key("[+]", "keypad +")}, "Faster, slower",
     "Up, + or keypad +; Down, - or keypad -", false, View::watch},
    {Action::slower, {key("down"), key("-"), key("[-]", "keypad -")}, nullptr, nullptr, false,
     View::watch},
};

// The first test keeps an empty name from being read past its end. "[+]" has three characters, so
// it is compared as a name.
bool is_character(const Key& key) { return key.name[0] != '\0' && key.name[1] == '\0'; }

// Unused slots of a row are of kind nothing, so a key, a click or the wheel never matches them.
bool matches(const Key& key, const Input& input) {
  if (key.kind != input.kind) return false;
  if (key.kind != InputKind::key) return true;
  if (key.shift && !input.shift) return false;
  // Input::character holds letters in lower case, so a letter in the table has to be lower case
  // too: "N" would never match.
  return is_character(key) ? input.character == key.name[0] : input.name == key.name;
}

// The lines borrow the table's string pointers, which last as long as the program.
std::vector<KeyCardLine> card_lines(bool several_programs, View view = View::presenter) {
  std::vector<KeyCardLine> lines;
  for (const KeyRow& row : rows)
    if (row.what != nullptr && acts_in(row, view) && (several_programs || !row.several_programs))
      lines.push_back({view == View::watch && row.watch_what != nullptr ? row.watch_what : row.what,
                       row.words});
  return lines;
}

}  // namespace

std::span<const KeyRow> key_rows() { return rows; }

bool acts_in(const KeyRow& row, View view) { return row.view == view || row.view == View::both; }

// Of the rows a key is in, the typed page's Enter while typing, then a key that asks
// for Shift, over one that takes it or leaves it.
Action action_of(const Input& input, bool typing, View view) {
  // Nothing matched leaves none; -1 lets a plain match of rank 0 in.
  Action found = Action::none;
  int best = -1;
  for (const KeyRow& row : rows)
    for (const Key& key : row.keys) {
      // The view belongs to the whole row, so this leaves the row, not the search.
      if (!acts_in(row, view)) break;
      const bool typed_page = row.action == Action::typed_page;
      if (!matches(key, input) || (typed_page && !typing)) continue;
      // While a number is typed, Enter matches next at 0, then typed_page at 2, and goes to the
      // page; otherwise typed_page is passed over and Enter turns the page. Shift+Tab matches
      // next_program at 0, then previous_program at 1.
      const int rank = typed_page ? 2 : key.shift ? 1 : 0;
      if (rank > best) best = rank, found = row.action;
    }
  return found;
}

std::string key_word(const Key& key) {
  if (key.word != nullptr) return key.word;
  std::string word = key.shift ? "Shift+" : "";
  bool start = true;
  for (const char* c = key.name; *c != '\0'; ++c) {
    // Only a small letter at the start of a word changes: "page down" gives "Page Down", "f11"
    // gives "F11", and "?" stays.
    word += start && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
    start = *c == ' ';
  }
  return word;
}

std::span<const KeyCardLine> key_card(bool several_programs) {
  // Built once and kept, so the spans stay valid and point to the same data at each call;
  // show_view() compares that pointer to tell whether the card changed.
  static const std::vector<KeyCardLine> one = card_lines(false), several = card_lines(true);
  return several_programs ? several : one;
}

std::span<const KeyCardLine> watch_key_card() {
  // No row that acts in this view is marked several_programs, so false leaves nothing out.
  static const std::vector<KeyCardLine> lines = card_lines(false, View::watch);
  return lines;
}
