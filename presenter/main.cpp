// presenter PROGRAM|all [--scale N] [--fullscreen] [--report] [--page K|PROGRAM:K]
// Shows a program's pages (or all eight programs' pages, in the registry's order) in one
// window, forward and back, as a slide viewer does. The pages are the exported ones:
// each program is run headless through the page library, the first while the window
// opens, the others one at a time while no input is waiting.
#include "commands/arguments.h"
#include "commands/faults.h"
#include "kit/desktop.h"
#include "kit/font_file.h"
#include "kit/settings.h"
#include "pages/pages.h"
#include "presenter/caption.h"
#include "presenter/keys.h"
#include "presenter/navigation.h"
#include "presenter/title.h"
#include "presenter/view_loop.h"
#include "presenter/viewer.h"
#include "programs/standard_output.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr Takes presenter_takes{.operands = 1, .operand_words = "PROGRAM|all", .all = true,
                                 .scale = true, .fullscreen = true, .present = true,
                                 .repeats = true};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "presenter: %s\n", why.c_str());
  std::exit(1);
}

Arguments read_options(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const Reading r = read_arguments(presenter_takes, words);
  refuse_fault({"presenter", "presenter", presenter_takes}, r);
  return r.arguments;
}

// Refused before any page is made, with the front end's words: a window larger than
// the display would show part of each page. The unscaled window is the programs' own.
void refuse_scale_beyond_display(int scale) {
  if (scale == 1) return;
  const std::string why = scale_refusal(query_desktop(), scale);
  if (!why.empty()) refuse_command_line("presenter", why);
}

// The programs of the deck, in order, none of them drawn yet.
std::vector<DeckProgram> choose_deck(const Arguments& a) {
  std::vector<DeckProgram> deck;
  if (a.all)
    for (const Program& p : all_programs()) deck.emplace_back().rendered.program = &p;
  else
    deck.emplace_back().rendered.program = find_program(a.program);
  return deck;
}

// Draws the deck's next program, counted in `drawn`, handing `on_page` each page as it
// comes: "", or what failed. The headless run needs no SDL video, so the window's stays
// as it is.
std::string draw_program(std::span<DeckProgram> deck, std::size_t& drawn,
                         const std::function<void(std::size_t page)>& on_page = {}) {
  ProgramPages& rendered = deck[drawn].rendered;
  const Program& program = *rendered.program;
  std::string error;
  if (!render_pages(program, rendered, error, on_page))
    return std::string("cannot make the pages of ") + program.name + ": " + error;
  if (rendered.status != 0 || rendered.pages.empty())
    return std::string("cannot make the pages of ") + program.name + ": it ended with status " +
           std::to_string(rendered.status);
  ++drawn;
  return "";
}

void draw_next(std::span<DeckProgram> deck, std::size_t& drawn,
               const std::function<void(std::size_t page)>& on_page = {}) {
  const std::string error = draw_program(deck, drawn, on_page);
  if (!error.empty()) fail(error);
}

// The programs are drawn in order: one that an input reaches waits for those before it
// (with Tab and Right, only itself), never for those after it.
void draw_through(std::span<DeckProgram> deck, std::size_t& drawn, int program) {
  while (drawn <= static_cast<std::size_t>(program)) draw_next(deck, drawn);
}

// The next input, or nothing once `milliseconds` have passed (never, when negative);
// until it comes, the programs still undrawn are drawn one at a time, with a look at
// the queue between them, so a key waits at most for one program. With `pause`, they
// wait that long first, idle.
Input next_input(std::span<DeckProgram> deck, std::size_t& drawn, int milliseconds,
                 int pause = 0) {
  Input input;
  const std::uint32_t start = viewer_ticks();
  const auto left = [&] { return milliseconds - static_cast<int>(viewer_ticks() - start); };
  if (pause > 0 && drawn < deck.size() &&
      wait_for_input(input, milliseconds < 0 ? pause : std::min(pause, std::max(left(), 0))))
    return input;
  while (drawn < deck.size()) {
    if (poll_for_input(input)) return input;
    if (milliseconds >= 0 && left() <= 0) return {};
    draw_next(deck, drawn);
  }
  if (milliseconds < 0) return wait_for_input();
  if (!wait_for_input(input, std::max(left(), 0))) return {};
  return input;
}

// Once the first page is shown, the rest is drawn after one frame of 60 Hz, idle: the
// display server and the window manager put the page on the screen meanwhile. On two
// cores, drawing on at once kept the first page off the screen about a millisecond
// longer (the bench's launch over census5's: 1.13 instead of 1.16). A key acts at once.
constexpr int first_page_pause_ms = 16;

IndexedPicture picture_of(const Page& page) { return {page.palette, page.indices}; }

// A report, and with several programs a line break to end it where it has none, so
// that each has a line of its own; an empty report prints nothing.
std::string report_text(const std::string& output, bool several_programs) {
  if (!several_programs || output.empty() || output.back() == '\n') return output;
  return output + '\n';
}

// Each program's report once, as the program writes it, when its last page is first
// on screen. A report that cannot be written (a closed pipe, a full disk) is said once,
// and `reporting` turned off: the pages go on without reports.
void report_once(std::span<DeckProgram> deck, const PresenterState& s, bool& reporting) {
  DeckProgram& program = deck[s.program];
  if (s.page + 1 != page_count(program) || program.reported) return;
  program.reported = true;
  if (!reporting) return;
  const std::string text = report_text(program.rendered.output, deck.size() > 1);
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
    return;
  std::fprintf(stderr,
               "presenter: %s: cannot write the report: %s; the pages go on, without reports\n",
               program.rendered.program->name, std::strerror(errno));
  reporting = false;
}

std::string notice_for(const PresenterState& s, const std::string& full_screen_error) {
  if (s.card && !card_font_ready()) return "the key card needs the label font, " + label_font_place();
  return full_screen_error;
}

// The page, the card, and the caption while it is due (`pressed_at`: the last press).
void show(std::span<const DeckProgram> deck, const PresenterState& s, const std::string& notice,
          std::uint32_t pressed_at) {
  ViewerFrame view;
  view.picture = picture_of(deck[s.program].rendered.pages[s.page]);
  if (s.card) view.card = key_card(deck.size() > 1);
  if (caption_shown(s, pressed_at, viewer_ticks()))
    view.caption = caption_items(deck[s.program].rendered, s, notice);
  view.whole_pixels = s.whole_pixels;
  view.caption_room = s.caption != CaptionMode::kept_off;
  show_view(view);
}

// Where the deck starts: its first page, or the one --page names.
PresenterState starting_state(std::span<const DeckProgram> deck, const Arguments& a) {
  PresenterState s;
  if (!a.page_given) return s;
  for (std::size_t i = 0; i < deck.size(); ++i)
    if (deck[i].rendered.program->name == a.page_program) s.program = static_cast<int>(i);
  s.page = a.page - 1;
  return s;
}

// The window until the user quits: 0, or 1 when a report could not be written.
// Step reads the page counts of the program on screen and of those before it, all drawn.
int present(std::span<DeckProgram> deck, const Arguments& options) {
  std::size_t drawn = 0;
  PresenterState state = starting_state(deck, options);
  std::string error;
  // The window first, named for its program: the first program is drawn while the
  // display and the window manager put the window up, and its first page shown the
  // moment it is captured, while the rest is drawn. The viewer draws into its own
  // window, not the Screen the run draws on; inputs wait until the program is drawn.
  // (Drawing on a second thread while SDL starts saved about a millisecond, but left
  // SDL 2's per-thread storage behind when a failed start unloads it.)
  DeckProgram& first = deck[state.program];
  if (!open_view(options.scale.factor, first.rendered.program->name, error, pages_advice()))
    fail(error);
  std::string full_screen_error;
  std::uint32_t pressed_at = viewer_ticks();
  const auto show_first = [&] {
    state.full_screen = options.fullscreen;
    full_screen_error = follow_full_screen(false, state.full_screen);
    show(deck, state, full_screen_error, pressed_at = viewer_ticks());
  };
  while (drawn < static_cast<std::size_t>(state.program)) draw_next(deck, drawn);
  draw_next(deck, drawn, [&](std::size_t page) {
    if (page == static_cast<std::size_t>(state.page)) show_first();
  });
  bool reporting = options.report;
  std::string notice = notice_for(state, full_screen_error);
  int pause = first_page_pause_ms;
  ViewParts<PresenterState> view;
  view.next_input = [&](const PresenterState& s) {
    const Input input = next_input(deck, drawn, caption_time_left(s, pressed_at, viewer_ticks()), pause);
    pause = 0;
    return input;
  };
  view.step = [&](const PresenterState& s, const Input& input) {
    const PresenterState next = step(deck, s, input);
    if (!next.quit) draw_through(deck, drawn, next.program);
    return next;
  };
  view.show = [&](const PresenterState& before, const PresenterState& now, const Input& input,
                  const std::string& fault) {
    if (input.kind == InputKind::nothing) {  // the caption's time is up
      show(deck, now, notice, pressed_at);
      return;
    }
    if (input.kind == InputKind::resized) {  // as after a key: the caption says where you are
      show(deck, now, notice, pressed_at = viewer_ticks());
      return;
    }
    if (now.presses != before.presses) pressed_at = viewer_ticks();
    notice = notice_for(now, fault);
    if (notice.empty()) notice = mode_notice(before, now);
    show(deck, now, notice, pressed_at);
  };
  view.title = [&](const PresenterState& s) {
    return describe_state(deck[s.program].rendered, s, notice);
  };
  view.shown = [&](const PresenterState& s) { report_once(deck, s, reporting); };
  run_view(state, view);
  return options.report && !reporting ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  end_on_signals();  // from the start: rendering the pages is part of the wait for a window
  // A reader gone from the pipe is a failed write, said once, not the end of the window.
  std::signal(SIGPIPE, SIG_IGN);
  // Held, so that the X connection cannot take descriptor 1 and a report go into it.
  for (int fd = 0; fd <= 2; ++fd) hold_closed_descriptor(fd);
  const Arguments options = read_options(argc, argv);
  refuse_scale_beyond_display(options.scale.factor);
  choose_software_presentation();
  std::vector<DeckProgram> deck = choose_deck(options);
  return present(deck, options);
}
