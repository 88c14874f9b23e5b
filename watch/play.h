// What the view of a search does, without a window: the speeds, where play has got to
// after a time, a typed list of steps, and each key's effect on where the view is.
#pragma once
#include "presenter/controls.h"

#include <array>
#include <string>
#include <vector>

// Steps a second, slowest first.
constexpr std::array<int, 10> speeds = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
constexpr int first_speed = 3;  // 10 steps a second

// Play from step `from` at speeds[speed] for `elapsed_ms`: the step reached, never past
// the last of `steps`.
int step_after(int from, int speed, long long elapsed_ms, int steps);

// The controls' state (the card, a typed step number, full screen, quit) and the view's.
struct WatchState : Controls {
  int step = 0;  // from 0
  bool playing = false;
  int speed = first_speed;  // into `speeds`
};

constexpr int most_typed_step_digits = 9;

// The state after `input`, for a search of `steps` steps whose finds are at the steps
// `finds` (ascending): the controls, as in the presenter, then the view's own moves.
WatchState react(const WatchState& state, const Input& input, int steps,
                 const std::vector<int>& finds);

// "1-10,250,last": the steps (from 0) a list names, counted from 1 as the title counts
// them; false with `error` for a word that names none.
bool read_step_list(const std::string& text, int steps, std::vector<int>& chosen,
                    std::string& error);
