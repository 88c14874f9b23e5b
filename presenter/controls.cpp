// The controls the presenter and the view of a search share.
#include "presenter/controls.h"

ViewMove step_controls(Controls& c, const Input& input, View view, int count,
                       int most_digits) {
  ViewMove move;
  if (input.kind == InputKind::close) {
    c.quit = true;
    return move;
  }
  if (!is_gesture(input)) return move;
  if (input.kind == InputKind::key) {
    // A modifier on its way to a shortcut, and the shortcuts of the desktop (Alt+Tab
    // to the terminal and back), never move the view; Ctrl-C is the one we take.
    if (input.modifier) return move;
    if (input.shortcut) {
      if (input.control && input.character == 'c') c.quit = true;
      return move;
    }
  }
  move.pressed = true;
  if (c.card) {  // the press takes the card away, and does nothing more
    c.card = false;
    return move;
  }
  c.refused = -1;
  const Action action = action_of(input, c.typed_digits > 0, view);
  if (action == Action::digit) {
    if (c.typed_digits < most_digits) {
      c.typed = c.typed * 10 + (input.character - '0');
      ++c.typed_digits;
    }
    return move;
  }
  const int number = c.typed;
  const bool typing = c.typed_digits > 0;
  c.typed = c.typed_digits = 0;
  switch (action) {
    case Action::typed_page:
      if (number >= 1 && number <= count) move.action = action, move.number = number;
      else c.refused = number;
      break;
    case Action::escape:  // a half-typed number first, then full screen, then the view
      if (typing) break;
      if (c.full_screen) c.full_screen = false;
      else c.quit = true;
      break;
    case Action::toggle_full_screen: c.full_screen = !c.full_screen; break;
    case Action::card: c.card = true; break;
    case Action::quit: c.quit = true; break;
    default: move.action = action; break;
  }
  return move;
}
