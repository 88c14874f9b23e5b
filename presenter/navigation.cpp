// The presenter's state from one input to the next: the controls, then what the keys of
// presenter/keys.cpp do to the pages.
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
    case Action::toggle_whole_pixels: s.whole_pixels = !s.whole_pixels; break;
    case Action::toggle_caption: s.caption = next_caption_mode(s.caption); break;
    case Action::typed_page: case Action::none: break;  // the step's own
    // The controls'.
    case Action::digit: case Action::toggle_full_screen: case Action::card: case Action::escape:
    case Action::quit: break;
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
  if (deck.empty()) {
    s.quit = s.quit || input.kind == InputKind::close;
    return s;
  }
  const int pages = page_count(deck[s.program]);
  const ViewMove move = step_controls(s, input, View::presenter, pages, most_typed_digits(pages));
  if (move.pressed) ++s.presses;
  if (move.action == Action::typed_page) s.page = move.number - 1;
  else act(deck, s, move.action);
  return s;
}
