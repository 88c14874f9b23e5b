// The presenter's keys, following slide viewers: forward and back, first and last,
// a page by its number, the next and previous program, full screen, the key card, quit.
#include "presenter/navigation.h"

#include <array>

namespace {

enum class Action {
  none, next, previous, first, last, next_program, previous_program, toggle_full_screen,
  card, escape, quit
};

Action action_of_character(char c) {
  switch (c) {
    case 'n': return Action::next;
    case 'p': return Action::previous;
    case 'f': return Action::toggle_full_screen;
    case 'h': case '?': return Action::card;
    case 'q': return Action::quit;
    default: return Action::none;
  }
}

Action action_of(const Input& input) {
  switch (input.kind) {
    case InputKind::left_click: case InputKind::wheel_down: return Action::next;
    case InputKind::right_click: case InputKind::wheel_up: return Action::previous;
    case InputKind::key: break;
    default: return Action::none;
  }
  switch (input.key) {
    case KeyName::right: case KeyName::down: case KeyName::space: case KeyName::enter:
    case KeyName::page_down:
      return Action::next;
    case KeyName::left: case KeyName::up: case KeyName::backspace: case KeyName::page_up:
      return Action::previous;
    case KeyName::home: return Action::first;
    case KeyName::end: return Action::last;
    case KeyName::tab: return input.shift ? Action::previous_program : Action::next_program;
    case KeyName::f11: return Action::toggle_full_screen;
    case KeyName::escape: return Action::escape;
    case KeyName::character: return action_of_character(input.character);
    default: return Action::none;
  }
}

bool is_digit(const Input& input) {
  return input.kind == InputKind::key && input.key == KeyName::character &&
         input.character >= '0' && input.character <= '9';
}

// What a user does with keyboard or mouse, as against the window's own events.
bool is_gesture(const Input& input) {
  return input.kind == InputKind::key || input.kind == InputKind::left_click ||
         input.kind == InputKind::right_click || input.kind == InputKind::wheel_up ||
         input.kind == InputKind::wheel_down;
}

int last_program(std::span<const DeckProgram> deck) { return static_cast<int>(deck.size()) - 1; }

void go_next(std::span<const DeckProgram> deck, PresenterState& s) {
  if (s.page + 1 < page_count(deck[s.program])) ++s.page;
  else if (s.program < last_program(deck)) ++s.program, s.page = 0;
}

void go_previous(std::span<const DeckProgram> deck, PresenterState& s) {
  if (s.page > 0) --s.page;
  else if (s.program > 0) --s.program, s.page = page_count(deck[s.program]) - 1;
}

void go_to_typed(std::span<const DeckProgram> deck, PresenterState& s, int number) {
  if (number >= 1 && number <= page_count(deck[s.program])) s.page = number - 1;
  else s.refused = number;
}

void act(std::span<const DeckProgram> deck, PresenterState& s, Action action) {
  switch (action) {
    case Action::next: go_next(deck, s); break;
    case Action::previous: go_previous(deck, s); break;
    case Action::first: s.page = 0; break;
    case Action::last: s.page = page_count(deck[s.program]) - 1; break;
    case Action::next_program:
      if (s.program < last_program(deck)) ++s.program, s.page = 0;
      break;
    case Action::previous_program:
      if (s.program > 0) --s.program, s.page = 0;
      break;
    case Action::toggle_full_screen: s.full_screen = !s.full_screen; break;
    case Action::card: s.card = true; break;
    case Action::escape:  // out of full screen first, as everywhere else
      if (s.full_screen) s.full_screen = false;
      else s.quit = true;
      break;
    case Action::quit: s.quit = true; break;
    case Action::none: break;
  }
}

}  // namespace

int page_count(const DeckProgram& program) { return static_cast<int>(program.rendered.pages.size()); }

PresenterState step(std::span<const DeckProgram> deck, const PresenterState& state, const Input& input) {
  PresenterState s = state;
  if (input.kind == InputKind::close) {
    s.quit = true;
    return s;
  }
  if (!is_gesture(input) || deck.empty()) return s;
  if (input.kind == InputKind::key) {
    // A modifier on its way to a shortcut, and the shortcuts of the desktop (Alt+Tab
    // to the terminal and back), never move the page; Ctrl-C is the one we take.
    if (input.key == KeyName::modifier) return s;
    if (input.shortcut) {
      if (input.control && input.key == KeyName::character && input.character == 'c') s.quit = true;
      return s;
    }
  }
  if (s.card) {  // the next key takes the card away, and does nothing more
    s.card = false;
    return s;
  }
  s.refused = -1;
  if (is_digit(input)) {
    if (s.typed_digits < most_typed_digits) {
      s.typed = s.typed * 10 + (input.character - '0');
      ++s.typed_digits;
    }
    return s;
  }
  const bool typed = s.typed_digits > 0;
  const int number = s.typed;
  s.typed = s.typed_digits = 0;
  if (typed && input.kind == InputKind::key && input.key == KeyName::enter) {
    go_to_typed(deck, s, number);
    return s;
  }
  act(deck, s, action_of(input));
  return s;
}

std::span<const KeyCardLine> key_card(bool several_programs) {
  static constexpr KeyCardLine next = {"Next page", "Right, Down, Space, Enter, Page Down, N, left click, wheel down"};
  static constexpr KeyCardLine previous = {"Previous page", "Left, Up, Backspace, Page Up, P, right click, wheel up"};
  static constexpr KeyCardLine ends = {"First, last page", "Home, End"};
  static constexpr KeyCardLine number = {"Page by number", "its number, then Enter"};
  static constexpr KeyCardLine full = {"Full screen", "F or F11; Escape leaves it"};
  static constexpr KeyCardLine card = {"These keys", "H or ?; any key takes them away"};
  static constexpr KeyCardLine quit = {"Quit", "Q, Escape, Ctrl-C, or close the window"};
  static constexpr std::array one = {next, previous, ends, number, full, card, quit};
  static constexpr std::array several = {
      next, previous, ends, number,
      KeyCardLine{"Next program", "Tab, or Next on a program's last page"},
      KeyCardLine{"Previous program", "Shift+Tab"}, full, card, quit};
  return several_programs ? std::span<const KeyCardLine>(several) : std::span<const KeyCardLine>(one);
}
