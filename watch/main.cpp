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
#include "presenter/title.h"
#include "presenter/view_loop.h"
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

// Shows a recorded search in a window or writes chosen steps of it as pictures. main picks the
// mode from the first word, checks the options, records the whole search and only then shows or
// writes anything. In the window, watch hands run_view four callbacks: input, step, show and
// title. The WatchState passes through them by value, while the page, the notice and the start of
// play are locals of watch that the callbacks share by reference.
constexpr Takes view_takes{.operands = 1, .operand_words = "PROGRAM", .scale = true,
                           .fullscreen = true, .repeats = true, .search = true};
constexpr Takes frames_takes{.operands = 3, .operand_words = "PROGRAM STEPS DIR", .search = true,
                             .place = "a folder to write the frames in"};

[[noreturn]] void refuse(const std::string& why) { refuse_command_line("watcher", why); }

// For faults met once the command line has been accepted; refuse is for what the command line
// itself got wrong.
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
  // The list can be checked only after the search is recorded, since "last" and the highest number
  // allowed come from its step count.
  if (!read_step_list(a.operands[1], static_cast<int>(r.steps.size()), steps, error)) refuse(error);
  if (!write_frames(r, steps, a.operands[2], error)) fail(error);
  return 0;
}

using Clock = std::chrono::steady_clock;

// The steady clock never runs backwards, so a change to the system time cannot make play jump.
long long milliseconds_since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The position comes first, then whatever applies now: the speed, a half-typed number, a refused
// number, the notice. A refused value of -1 means there is none, so 0 can still be reported as a
// step that does not exist.
std::string title_of(const Recording& r, const WatchState& s, const std::string& notice) {
  std::vector<std::string> items = {frame_title(r, s.step)};
  if (s.playing) items.push_back("playing at " + std::to_string(speeds[s.speed]) + " steps a second");
  if (s.typed_digits > 0) items.push_back("go to step " + std::to_string(s.typed) + "…");
  if (s.refused >= 0)
    items.push_back("there is no step " + std::to_string(s.refused) + "; the last is " +
                    std::to_string(r.steps.size()));
  if (!notice.empty()) items.push_back(notice);
  return join_title(items);
}

// The window until the user quits. While playing, each pass shows the step the time
// played has reached: at any speed, one frame per pass, the latest step's.
int watch(const Recording& r, const Arguments& options) {
  std::string error;
  const std::string frames = frames_advice("graphsheets", r.program->name);
  if (!open_view(options.scale.factor, r.program->name, error, {frames, frames})) fail(error);
  WatchState state;
  state.full_screen = options.fullscreen;
  std::string notice = follow_full_screen(false, state.full_screen);
  const int steps = static_cast<int>(r.steps.size());
  // Kept between calls so that opening or closing the key card repaints the same page without
  // drawing the frame again.
  Page page = frame_page(r, state.step);
  const auto show = [&](const WatchState& s) {
    show_picture({page.palette, page.indices},
                 s.card ? watch_key_card() : std::span<const KeyCardLine>());
  };
  show(state);
  // Play is worked out from this pair, the step it began at and the time it began, not by adding a
  // step on each pass. A slow pass therefore skips frames but does not slow the play.
  int play_from = 0;
  Clock::time_point play_start = Clock::now();
  ViewParts<WatchState> view;
  view.next_input = [&](const WatchState& s) {
    Input input;
    // Paused, nothing changes without input, so this can block. Playing, it polls and rests 2 ms
    // when there is none, so that the step callback still runs to follow the clock.
    if (!s.playing) return wait_for_input();
    if (!poll_for_input(input)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return input;
  };
  view.step = [&](const WatchState& s, const Input& input) {
    WatchState next = s;
    if (s.playing) {
      // Time is applied before the key, so a key acts on the step reached by now and not on the
      // one last shown. The old speed is used because it held until this moment.
      next.step = step_after(play_from, s.speed, milliseconds_since(play_start), steps);
      // Pausing on the last step sends the next pass back to the blocking wait.
      if (next.step == steps - 1) next.playing = false;
    }
    if (Action action{}; read_press(input, s.typed_digits > 0, action)) {
      // The digit matters only to Action::digit; other keys pass 0.
      const int digit = input.character >= '0' && input.character <= '9' ? input.character - '0' : 0;
      next = react(next, action, digit, steps, r.finds);
    }
    // Starting play or changing speed restarts the count from the current step. Without it, 3
    // seconds at 10 steps a second from step 0 reach step 30, and a change to 20 would recount the
    // same 3 seconds and leap to step 60.
    if (next.playing && (!s.playing || next.speed != s.speed)) {
      play_from = next.step;
      play_start = Clock::now();
    }
    return next;
  };
  view.show = [&](const WatchState& before, const WatchState& now, const Input&,
                  const std::string& fault) {
    // Stored before the early return below, because the title shows it even when the picture stays
    // the same.
    notice = fault;
    // A typed digit or a new speed alters only the title, so the picture is left alone.
    if (now.step == before.step && now.card == before.card) return;
    if (now.step != before.step) page = frame_page(r, now.step);
    show(now);
  };
  view.title = [&](const WatchState& s) { return title_of(r, s, notice); };
  run_view(state, view);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  end_on_signals();
  const std::span<char*> words(argv + 1, argv + argc);
  // Tested before any options are read, since the two forms take different operands; the flag
  // itself is dropped from the words passed on.
  if (!words.empty() && std::string(words[0]) == "--frames") return write_chosen_frames(words.subspan(1));
  const Arguments options = read_options({"watcher", "watcher", view_takes}, words);
  // Checked before the search is recorded, so a scale that cannot be used is refused without that
  // work.
  if (options.scale.factor > 1) {
    const std::string why = scale_refusal(query_desktop(), options.scale.factor);
    if (!why.empty()) refuse(why);
  }
  const Recording r = record_search(*find_program(options.program));
  choose_software_presentation();
  return watch(r, options);
}
