// watcher PROGRAM [--scale N] [--fullscreen]: the program's search step by step in one
// window, paused on step 1; played at a chosen speed, stepped either way, or jumped.
// watcher --frames PROGRAM STEPS DIR: the chosen steps' frames as PNG files, with no
// display needed.
#include "commands/arguments.h"
#include "commands/faults.h"
#include "kit/desktop.h"
#include "kit/settings.h"
#include "pages/files.h"
#include "presenter/keys.h"
#include "presenter/viewer.h"
#include "watch/frames.h"
#include "watch/play.h"
#include "watch/watchers.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr Takes view_takes{.operands = 1, .operand_words = "PROGRAM", .scale = true,
                           .fullscreen = true, .repeats = true, .search = true};
constexpr Takes frames_takes{.operands = 3, .operand_words = "PROGRAM STEPS DIR", .search = true,
                             .place = "a folder to write the frames in"};

[[noreturn]] void refuse(const std::string& why) { refuse_command_line("watcher", why); }

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "watcher: %s\n", why.c_str());
  std::exit(1);
}

// The words after the watcher's name (after --frames, for its frames), read as the
// front end reads its own.
Arguments read_options(const CommandForm& form, std::span<char*> argv) {
  const std::vector<std::string> words(argv.begin(), argv.end());
  const Reading r = read_arguments(form.takes, words);
  refuse_fault(form, r);
  return r.arguments;
}

int write_chosen_frames(std::span<char*> argv) {
  remove_temporary_file_on_signals();  // Ctrl-C leaves no half-written frame
  const Arguments a = read_options({"watcher", "watcher --frames", frames_takes}, argv);
  const Recording r = record_search(*find_program(a.program));
  std::vector<int> steps;
  std::string error;
  if (!read_step_list(a.operands[1], static_cast<int>(r.steps.size()), steps, error)) refuse(error);
  if (!write_frames(r, steps, a.operands[2], error)) fail(error);
  return 0;
}

using Clock = std::chrono::steady_clock;

long long milliseconds_since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::string title_of(const Recording& r, const WatchState& s, const std::string& notice) {
  std::string title = frame_title(r, s.step);
  if (s.playing) title += " — playing at " + std::to_string(speeds[s.speed]) + " steps a second";
  if (s.typed_digits > 0) title += " — go to step " + std::to_string(s.typed) + "…";
  if (s.refused >= 0)
    title += " — there is no step " + std::to_string(s.refused) + "; the last is " +
             std::to_string(r.steps.size());
  if (!notice.empty()) title += " — " + notice;
  return title;
}

// The window until the user quits. While playing, each pass shows the step the time
// played has reached: at any speed, one frame per pass, the latest step's.
int watch(const Recording& r, const Arguments& options) {
  std::string error;
  const std::string frames = frames_advice("graphsheets", r.program->name);
  if (!open_viewer(options.scale.factor, r.program->name, error, {frames, frames}))
    fail("cannot start the display: " + error);
  WatchState state;
  std::string notice;
  if (options.fullscreen) {
    state.full_screen = set_full_screen(true, error);
    if (!state.full_screen) notice = "full screen failed: " + error;
  }
  const int steps = static_cast<int>(r.steps.size());
  Page page = frame_page(r, state.step);
  const auto show = [&](const WatchState& s) {
    show_picture({page.palette, page.indices},
                 s.card ? watch_key_card() : std::span<const KeyCardLine>());
  };
  show(state);
  std::string title = title_of(r, state, notice);
  set_viewer_title(title);
  int play_from = 0;
  Clock::time_point play_start = Clock::now();
  int shown = state.step;
  bool card_shown = false;
  for (;;) {
    Input input;
    WatchState next = state;
    if (state.playing) {
      if (!poll_for_input(input)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      next.step = step_after(play_from, state.speed, milliseconds_since(play_start), steps);
      if (next.step == steps - 1) next.playing = false;
    } else {
      input = wait_for_input();
    }
    if (input.kind == InputKind::exposed) {
      show_again();
      continue;
    }
    if (input.kind == InputKind::close) break;
    // The window manager may have put the window in full screen, or out, on its own:
    // Escape and F then leave it as they leave the view's. Asked on a key only, not on
    // every look at the queue while playing.
    if (input.kind == InputKind::key) state.full_screen = next.full_screen = in_full_screen();
    if (Action action{}; read_press(input, state.typed_digits > 0, action)) {
      const int digit = input.character >= '0' && input.character <= '9' ? input.character - '0' : 0;
      next = react(next, action, digit, steps, r.finds);
    }
    if (next.quit) break;
    if (next.playing && (!state.playing || next.speed != state.speed)) {
      play_from = next.step;
      play_start = Clock::now();
    }
    notice.clear();
    if (next.full_screen != state.full_screen && !set_full_screen(next.full_screen, error)) {
      notice = (next.full_screen ? "full screen failed: " : "cannot leave full screen: ") + error;
      next.full_screen = state.full_screen;
    }
    if (next.step != shown || next.card != card_shown) {
      if (next.step != shown) page = frame_page(r, next.step);
      show(next);
      shown = next.step;
      card_shown = next.card;
    }
    const std::string new_title = title_of(r, next, notice);
    if (new_title != title) set_viewer_title(title = new_title);
    state = next;
  }
  close_viewer();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  end_on_signals();
  const std::span<char*> words(argv + 1, argv + argc);
  if (!words.empty() && std::string(words[0]) == "--frames") return write_chosen_frames(words.subspan(1));
  const Arguments options = read_options({"watcher", "watcher", view_takes}, words);
  if (options.scale.factor > 1) {
    const std::string why = scale_refusal(query_desktop(), options.scale.factor);
    if (!why.empty()) refuse(why);
  }
  const Recording r = record_search(*find_program(options.program));
  choose_software_presentation();
  return watch(r, options);
}
