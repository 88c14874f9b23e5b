// The window's course that the presenter and the watcher share, as SDL's test programs
// share their common event handling: the window opened, or why not; full screen from
// the start; exposure; the window manager's own full screen; full screen toggled, and
// what a failure says; the title written when it changes; the close. Each view brings
// its inputs, its step, its pixels and its words.
#pragma once
#include "presenter/viewer.h"

#include <functional>
#include <string>

// The window, 800 × 600 times `scale`, titled `title`; false with `error` saying why not
// ("cannot start the display: …").
bool open_view(int scale, const std::string& title, std::string& error,
               const Windowless& windowless);
// Into full screen or out of it, from `now`, as `wanted` says: "" when done (or nothing
// to do), else what failed, and `wanted` then becomes `now` again.
std::string follow_full_screen(bool now, bool& wanted);

// A view's own part. State has `full_screen` and `quit`.
template <typename State>
struct ViewParts {
  // The next input, or one of InputKind::nothing when the view's own time comes first.
  std::function<Input(const State&)> next_input;
  // What an input does: the view's step.
  std::function<State(const State& state, const Input& input)> step;
  // The state on screen after `input` took `before` to `now`; `fault` what full screen
  // said ("" when it did what was asked).
  std::function<void(const State& before, const State& now, const Input& input,
                     const std::string& fault)>
      show;
  std::function<std::string(const State&)> title;
  // Once a state is on screen and titled, what the view does besides (none: nothing).
  std::function<void(const State&)> shown;
};

// From `state`, already on screen, until the view quits or the window is closed; the
// window is closed then.
template <typename State>
void run_view(State state, const ViewParts<State>& view) {
  std::string title = view.title(state);
  set_viewer_title(title);
  if (view.shown) view.shown(state);
  for (;;) {
    const Input input = view.next_input(state);
    if (input.kind == InputKind::exposed) {
      show_again();
      continue;
    }
    if (input.kind == InputKind::close) break;
    // The window manager may have put the window in full screen, or out, on its own:
    // Escape and F then leave it as they leave the view's. Asked on a gesture only, not
    // on every look at the queue.
    if (is_gesture(input)) state.full_screen = in_full_screen();
    State next = view.step(state, input);
    if (next.quit) break;
    const std::string fault = follow_full_screen(state.full_screen, next.full_screen);
    view.show(state, next, input, fault);
    if (const std::string now = view.title(next); now != title) set_viewer_title(title = now);
    if (view.shown) view.shown(next);
    state = next;
  }
  close_viewer();
}
