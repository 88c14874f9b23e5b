// presenter [--scale N] [--fullscreen] [--report] PROGRAM|all
// Shows a program's pages (or all eight programs' pages, in the registry's order) in one
// window, forward and back, as a slide viewer does. The pages are the exported ones:
// each program is run headless through the page library before the window opens.
#include "commands/arguments.h"
#include "kit/settings.h"
#include "kit/viewer.h"
#include "pages/pages.h"
#include "presenter/navigation.h"
#include "presenter/title.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = "usage: presenter [--scale N] [--fullscreen] [--report] PROGRAM|all";

struct Options {
  int scale = 1;
  bool full_screen = false;
  bool report = false;
  std::string program;
};

[[noreturn]] void refuse(const std::string& why, bool with_usage) {
  std::fprintf(stderr, "presenter: %s%s%s\n", why.c_str(), with_usage ? "; " : "",
               with_usage ? usage : "");
  std::exit(2);
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "presenter: %s\n", why.c_str());
  std::exit(1);
}

// What is wrong, in the presenter's words.
[[noreturn]] void refuse(const Reading& r) {
  const std::vector<std::string>& operands = r.arguments.operands;
  switch (r.fault) {
    case Fault::scale_value:
      if (!r.has_value) refuse("--scale needs a whole number from 1 to 4", true);
      refuse("--scale takes a whole number from 1 to 4 (not \"" + r.word + "\")", false);
    case Fault::operand_count:
      if (operands.empty()) refuse("no program given", true);
      refuse("one program only, not \"" + operands[0] + "\" and \"" + operands[1] + "\"", true);
    case Fault::unknown_program:
      refuse("unknown program \"" + r.word + "\"; the programs are " + program_names() + ", or all",
             false);
    default:
      refuse("unknown option \"" + r.word + "\"", true);
  }
}

Options read_options(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  const Reading r = read_arguments(
      {.operands = 1, .all = true, .scale = true, .present = true, .repeats = true}, words);
  if (r.fault != Fault::none) refuse(r);
  const Arguments& a = r.arguments;
  return {a.scale.factor, a.fullscreen, a.report, a.program};
}

std::vector<ProgramPages> render_deck(const std::string& name) {
  std::vector<const Program*> chosen;
  if (name == "all")
    for (const Program& p : all_programs()) chosen.push_back(&p);
  else
    chosen.push_back(find_program(name));
  std::vector<ProgramPages> deck(chosen.size());
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    std::string error;
    if (!render_pages(*chosen[i], deck[i], error))
      fail(std::string("cannot make the pages of ") + chosen[i]->name + ": " + error);
    if (deck[i].status != 0 || deck[i].pages.empty())
      fail(std::string("cannot make the pages of ") + chosen[i]->name + ": it ended with status " +
           std::to_string(deck[i].status));
  }
  return deck;
}

IndexedPicture picture_of(const Page& page) { return {page.palette, page.indices}; }

struct Presentation {
  std::vector<ProgramPages> rendered;
  std::vector<DeckProgram> deck;
  std::vector<int> pages;
  std::vector<bool> reported;
  bool report = false;
};

// Each program's report once, as the program writes it, when its last page is first
// on screen; with several programs, a line break after each keeps them apart.
void report_once(Presentation& p, const PresenterState& s) {
  if (s.page + 1 != p.pages[s.program] || p.reported[s.program]) return;
  p.reported[s.program] = true;
  if (!p.report) return;
  const std::string& output = p.rendered[s.program].output;
  std::fwrite(output.data(), 1, output.size(), stdout);
  if (p.rendered.size() > 1) std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string notice_for(const PresenterState& s, const std::string& full_screen_error) {
  if (s.card && !card_font_ready()) return "the key card needs times.ttf in the working directory";
  return full_screen_error;
}

void show(const Presentation& p, const PresenterState& s) {
  const Page& page = p.rendered[s.program].pages[s.page];
  show_picture(picture_of(page), s.card ? key_card(p.pages.size() > 1) : std::span<const KeyCardLine>());
}

int present(Presentation& p, const Options& options) {
  PresenterState state;
  std::string error;
  if (!open_viewer(options.scale, describe_state(p.deck, state), error)) fail("cannot start the display: " + error);
  std::string full_screen_error;
  if (options.full_screen) {
    state.full_screen = set_full_screen(true, error);
    if (!state.full_screen) full_screen_error = "full screen failed: " + error;
  }
  show(p, state);
  std::string title = describe_state(p.deck, state, notice_for(state, full_screen_error));
  set_viewer_title(title);
  report_once(p, state);
  for (;;) {
    const Input input = wait_for_input();
    if (input.kind == InputKind::exposed) {
      show_again();
      continue;
    }
    PresenterState next = step(p.pages, state, input);
    if (next.quit) break;
    full_screen_error.clear();
    if (next.full_screen != state.full_screen && !set_full_screen(next.full_screen, error)) {
      full_screen_error = (next.full_screen ? "full screen failed: " : "cannot leave full screen: ") + error;
      next.full_screen = state.full_screen;
    }
    if (next.program != state.program || next.page != state.page || next.card != state.card)
      show(p, next);
    const std::string new_title = describe_state(p.deck, next, notice_for(next, full_screen_error));
    if (new_title != title) set_viewer_title(title = new_title);
    report_once(p, next);
    state = next;
  }
  close_viewer();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  end_on_signals();  // from the start: rendering the pages is part of the wait for a window
  const Options options = read_options(argc, argv);
  choose_software_presentation();
  Presentation p;
  p.rendered = render_deck(options.program);
  p.report = options.report;
  for (const ProgramPages& r : p.rendered) {
    p.deck.push_back({r.program->name, static_cast<int>(r.pages.size()), r.output});
    p.pages.push_back(static_cast<int>(r.pages.size()));
  }
  p.reported.assign(p.rendered.size(), false);
  return present(p, options);
}
