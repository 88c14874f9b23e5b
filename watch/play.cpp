// The view's controls as pure functions of its state.
#include "watch/play.h"

#include "commands/faults.h"

#include <algorithm>
#include <string_view>

// Holds the rules of play, keys and step lists, with no window or clock of its own. read_press
// turns an input into an Action, react applies that Action to a copy of the state, and step_after
// says where play has got to. Steps count from 0 inside and from 1 wherever the user types them.
// In step_after the product is formed in long long and the division rounds down: from step 5 at 10
// steps a second, 1250 ms give 12 more steps, so 17, capped at the last step.
int step_after(int from, int speed, long long elapsed_ms, int steps) {
  const long long reached = from + speeds[speed] * elapsed_ms / 1000;
  return static_cast<int>(std::min<long long>(reached, steps - 1));
}

namespace {

// Strictly after the step, so repeated presses move on: with finds at 4, 9 and 20, step 9 goes to
// 20, and 20 stays put. The search relies on the finds being in ascending order.
int next_find(int step, const std::vector<int>& finds) {
  const auto at = std::upper_bound(finds.begin(), finds.end(), step);
  return at == finds.end() ? step : *at;
}

int previous_find(int step, const std::vector<int>& finds) {
  // Finds the first entry not before the step; the one ahead of it is strictly earlier. With finds
  // at 4, 9 and 20, step 9 goes to 4, and 4 stays.
  const auto at = std::lower_bound(finds.begin(), finds.end(), step);
  return at == finds.begin() ? step : *(at - 1);
}

// A step moved to by hand: play stops there.
WatchState moved(WatchState s, int step) {
  s.step = step;
  s.playing = false;
  return s;
}

}  // namespace

bool read_press(const Input& input, bool typing, Action& action) {
  if (input.kind == InputKind::nothing || input.kind == InputKind::resized || input.modifier)
    return false;
  // Of the shortcuts only Ctrl-C counts. For the others the action has been set to quit all the
  // same, so a caller must not use it when the result is false.
  if (input.shortcut) {
    action = Action::quit;
    return input.control && input.character == 'c';
  }
  action = action_of(input, typing, View::watch);
  return true;
}

WatchState react(const WatchState& state, Action action, int digit, int steps,
                 const std::vector<int>& finds) {
  WatchState s = state;
  // Read before the next line clears the digits, as escape needs to know whether a number was
  // being typed.
  const bool typing = s.typed_digits > 0;
  // Anything but another digit or the jump itself abandons a half-typed number, while the refusal
  // notice lasts until the next action other than none.
  if (action != Action::digit && action != Action::typed_page) s.typed = s.typed_digits = 0;
  if (action != Action::none) s.refused = -1;
  // While the card is up, an action other than quit just closes it and has no further effect.
  if (s.card && action != Action::quit) {
    s.card = false;
    return s;
  }
  const int last = steps - 1;
  switch (action) {
    case Action::play_pause:
      // Play does not start on the last step, where there is nothing left to show.
      s.playing = !s.playing && s.step < last;
      return s;
    case Action::step_forward:
      return moved(s, std::min(s.step + 1, last));
    case Action::step_back:
      return moved(s, std::max(s.step - 1, 0));
    case Action::next_find:
      return moved(s, next_find(s.step, finds));
    case Action::previous_find:
      return moved(s, previous_find(s.step, finds));
    case Action::faster:
      s.speed = std::min(s.speed + 1, static_cast<int>(speeds.size()) - 1);
      return s;
    case Action::slower:
      s.speed = std::max(s.speed - 1, 0);
      return s;
    case Action::first:
      return moved(s, 0);
    case Action::last:
      return moved(s, last);
    case Action::digit:
      // Nine digits at most keep the number within an int; further digits are ignored.
      if (s.typed_digits < most_typed_step_digits) {
        s.typed = s.typed * 10 + digit;
        s.typed_digits += 1;
      }
      return s;
    case Action::typed_page: {
      const int typed = s.typed;
      s.typed = s.typed_digits = 0;
      // Typing 12 moves to step 11. A number outside 1 to steps leaves the position alone and is
      // kept for the title to report.
      if (typed >= 1 && typed <= steps) return moved(s, typed - 1);
      s.refused = typed;
      return s;
    }
    case Action::toggle_full_screen:
      s.full_screen = !s.full_screen;
      return s;
    case Action::card:
      s.card = true;
      return s;
    case Action::escape:  // a half-typed number first, then full screen, then the window
      // The digits were already cleared above, so there is nothing more to undo.
      if (typing) return s;
      if (s.full_screen)
        s.full_screen = false;
      else
        s.quit = true;
      return s;
    case Action::quit:
      s.quit = true;
      return s;
    default:
      return s;
  }
}

bool read_step_list(const std::string& text, int steps, std::vector<int>& chosen,
                    std::string& error) {
  chosen.clear();
  // A step's number from 1, without leading zeros, or last.
  const auto number = [&](std::string_view w, int& n) {
    if (w == "last") return n = steps, true;
    // The limit of nine digits keeps stoi within range, and barring a leading zero also rules out
    // 0 itself.
    if (w.empty() || w.size() > 9 || w[0] == '0' || w.find_first_not_of("0123456789") != w.npos)
      return false;
    n = std::stoi(std::string(w));
    return n <= steps;
  };
  const auto refuse = [&](const std::string& what) {
    error = what + ": " + step_list_words(steps);
    chosen.clear();
    return false;
  };
  if (text.empty()) return refuse("no steps given");
  // The bound includes the end of the text so that a trailing comma is caught: "3," leaves an
  // empty word at position 2, which is refused.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const std::string_view word = std::string_view(text).substr(at, comma - at);
    if (word.empty()) return refuse("\"" + text + "\" has an empty item between its commas");
    const std::size_t dash = word.find('-');
    int from = 0, to = 0;
    // A single number is a range of one. In a range both ends must be valid, so "3-" fails on its
    // empty end and "1-2-3" on its second part.
    const bool ok = dash == word.npos
                        ? number(word, from) && (to = from, true)
                        : number(word.substr(0, dash), from) && number(word.substr(dash + 1), to);
    if (!ok || to < from) return refuse("\"" + std::string(word) + "\" names no steps");
    // Order and repeats are kept as typed: "3,1-2" gives 2, 0, 1.
    for (int s = from; s <= to; ++s) chosen.push_back(s - 1);
    at = comma + 1;
  }
  return true;
}
