// What the view of a search does, without a window: the speeds, where play has got to
// after a time, a typed list of steps, and each key's effect on where the view is.
#pragma once
#include "presenter/keys.h"

#include <array>
#include <string>
#include <vector>

// Steps a second, slowest first.
constexpr std::array<int, 10> speeds = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
constexpr int first_speed = 3;  // 10 steps a second

// Play from step `from` at speeds[speed] for `elapsed_ms`: the step reached, never past
// the last of `steps`.
int step_after(int from, int speed, long long elapsed_ms, int steps);

struct WatchState {
  int step = 0;  // from 0
  bool playing = false;
  int speed = first_speed;  // into `speeds`
  int typed = 0;            // a step number being typed, until Enter
  int typed_digits = 0;
  int refused = -1;  // a typed step number beyond the last, or -1
  bool card = false;
  bool full_screen = false;
  bool quit = false;
};

constexpr int most_typed_step_digits = 9;

// What a press does in the view, false for what is no press of its own: the window
// manager's resize, a modifier alone, a shortcut of the desktop's (Alt+Tab and back).
// Ctrl-C quits, as in the presenter.
bool read_press(const Input& input, bool typing, Action& action);

// The state after `action`, for a search of `steps` steps whose finds are at the steps
// `finds` (ascending); `digit` is the digit typed, for Action::digit.
WatchState react(const WatchState& state, Action action, int digit, int steps,
                 const std::vector<int>& finds);

// "1-10,250,last": the steps (from 0) a list names, counted from 1 as the title counts
// them; false with `error` for a word that names none.
bool read_step_list(const std::string& text, int steps, std::vector<int>& chosen,
                    std::string& error);
