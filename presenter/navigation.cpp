// The presenter's state from one input to the next: what the keys of presenter/keys.cpp
// do, the key card's coming and going, a page number being typed.
#include "presenter/navigation.h"

#include "presenter/keys.h"

namespace {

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

CaptionMode next_caption_mode(CaptionMode mode) {
  switch (mode) {
    case CaptionMode::after_each_turn: return CaptionMode::kept_on;
    case CaptionMode::kept_on: return CaptionMode::kept_off;
    case CaptionMode::kept_off: break;
  }
  return CaptionMode::after_each_turn;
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
    case Action::toggle_whole_pixels: s.whole_pixels = !s.whole_pixels; break;
    case Action::toggle_caption: s.caption = next_caption_mode(s.caption); break;
    case Action::card: s.card = true; break;
    case Action::escape:
      if (s.full_screen) s.full_screen = false;
      else s.quit = true;
      break;
    case Action::quit: s.quit = true; break;
    case Action::digit: case Action::typed_page: case Action::none: break;  // the step's own
    // The search view's own keys; the presenter's pages never see them.
    case Action::play_pause: case Action::step_forward: case Action::step_back:
    case Action::next_find: case Action::previous_find: case Action::faster:
    case Action::slower: break;
  }
}

}  // namespace

int page_count(const DeckProgram& program) { return static_cast<int>(program.rendered.pages.size()); }

int most_typed_digits(int pages) {
  int digits = 1;
  for (; pages >= 10; pages /= 10) ++digits;
  return digits;
}

PresenterState step(std::span<const DeckProgram> deck, const PresenterState& state,
                    const Input& input) {
  PresenterState s = state;
  if (input.kind == InputKind::close) {
    s.quit = true;
    return s;
  }
  if (!is_gesture(input) || deck.empty()) return s;
  if (input.kind == InputKind::key) {
    // A modifier on its way to a shortcut, and the shortcuts of the desktop (Alt+Tab
    // to the terminal and back), never move the page; Ctrl-C is the one we take.
    if (input.modifier) return s;
    if (input.shortcut) {
      if (input.control && input.character == 'c') s.quit = true;
      return s;
    }
  }
  ++s.presses;
  if (s.card) {  // the next key takes the card away, and does nothing more
    s.card = false;
    return s;
  }
  s.refused = -1;
  const Action action = action_of(input, s.typed_digits > 0);
  if (action == Action::digit) {
    if (s.typed_digits < most_typed_digits(page_count(deck[s.program]))) {
      s.typed = s.typed * 10 + (input.character - '0');
      ++s.typed_digits;
    }
    return s;
  }
  const int number = s.typed;
  const bool typing = s.typed_digits > 0;
  s.typed = s.typed_digits = 0;
  if (action == Action::typed_page) go_to_typed(deck, s, number);
  else if (action != Action::escape || !typing) act(deck, s, action);  // Escape drops the number first
  return s;
}
