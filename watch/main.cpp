// watcher [--scale N] [--fullscreen] PROGRAM: the program's search step by step in one
// window, paused on step 1; played at a chosen speed, stepped either way, or jumped.
// watcher --frames PROGRAM STEPS FOLDER: the chosen steps' frames as PNG files, with no
// display needed.
#include "commands/arguments.h"
#include "commands/program_names.h"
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
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* usage =
    "usage: watcher [--scale N] [--fullscreen] PROGRAM, or watcher --frames PROGRAM STEPS FOLDER";

[[noreturn]] void refuse(const std::string& why) {
  std::fprintf(stderr, "watcher: %s\n", why.c_str());
  std::exit(2);
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "watcher: %s\n", why.c_str());
  std::exit(1);
}

const Program& program_named(const std::string& name) {
  const Program* p = find_program(name);
  if (p == nullptr)
    refuse("unknown program \"" + name + "\"; the programs are " + program_names());
  if (!runs_a_search(name)) refuse(nothing_to_watch(name));
  return *p;
}

int write_chosen_frames(int argc, char** argv) {
  remove_temporary_file_on_signals();  // Ctrl-C leaves no half-written frame
  if (argc != 5) refuse(std::string("--frames takes PROGRAM, STEPS and FOLDER; ") + usage);
  const Recording r = record_search(program_named(argv[2]));
  std::vector<int> steps;
  std::string error;
  if (!read_step_list(argv[3], static_cast<int>(r.steps.size()), steps, error)) refuse(error);
  if (!write_frames(r, steps, argv[4], error)) fail("cannot write the frames: " + error);
  return 0;
}

Arguments read_options(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const Reading r =
      read_arguments({.operands = 1, .scale = true, .fullscreen = true, .repeats = true}, words);
  if (r.fault == Fault::scale_value) refuse("--scale takes a whole number from 1 to 4");
  if (r.fault == Fault::unknown_program) program_named(r.word);
  if (r.fault != Fault::none || r.arguments.report)
    refuse(r.fault == Fault::none ? "watcher takes no --report" : usage);
  return r.arguments;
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
    next = react(next, input, steps, r.finds);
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
  if (argc > 1 && std::string(argv[1]) == "--frames") return write_chosen_frames(argc, argv);
  const Arguments options = read_options(argc, argv);
  if (options.scale.factor > 1) {
    const std::string why = scale_refusal(query_desktop(), options.scale.factor);
    if (!why.empty()) refuse(why);
  }
  const Recording r = record_search(program_named(options.program));
  choose_software_presentation();
  return watch(r, options);
}
