// graphsheets: the suite's command line. Runs a program in a window, the tour of every
// program, the presenter, or the export of pages; finds its tools and font beside itself.
#include "commands/faults.h"
#include "commands/program_names.h"
#include "frontend/command_line.h"
#include "frontend/launch.h"
#include "frontend/places.h"
#include "frontend/scale.h"
#include "kit/desktop.h"
#include "kit/video_drivers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A window needs a display; without one the pages can still be had, as files. SDL's
// invisible drivers would show a window nobody sees, waiting for keys nobody can press.
void require_display(const Request& r, const std::string& name) {
  const std::string advice =
      r.command == Command::watch
          ? frames_advice(name, r.arguments.program)
          : "write the pages without one: " + name + " export " +
                (r.command == Command::tour ? "all" : r.arguments.program) + " DIR";
  if (!named_drivers_show_windows())
    fail(1, std::string("SDL_VIDEODRIVER=") + environment_value("SDL_VIDEODRIVER") +
            " shows no window: unset it to run on the desktop, or " + advice);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (environment_value(name) != nullptr) return;
  fail(1, "no display (DISPLAY is not set): run it on a desktop, or " + advice);
}

void settle_factor(const Factor& f, bool quiet) {
  if (!f.ok) fail(2, f.error);
  if (!f.note.empty() && !quiet) say(f.note);
}

// run and tour: sdl12-compat shows the 800 × 600 Screen N times larger, each pixel a
// sharp square, set for the programs' processes only; they draw as ever.
void apply_window_scale(const ScaleOption& scale, bool quiet) {
  if (!scale.given) return;
  if (!sdl_scales_windows()) {
    if (!quiet)
      say("scaling needs sdl12-compat, not the classic SDL 1.2: install Debian's "
          "libsdl1.2-compat-shim, which replaces libsdl1.2debian; running unscaled");
    return;
  }
  const Factor f = choose_factor(scale, query_desktop());
  settle_factor(f, quiet);
  if (quiet) return;
  setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(f.factor).c_str(), 1);
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
}

std::vector<std::string> presenter_arguments(const Arguments& a, bool quiet) {
  std::vector<std::string> arguments;
  if (a.scale.given) {
    const Factor f = choose_factor(a.scale, query_desktop());
    settle_factor(f, quiet);
    arguments = {"--scale", std::to_string(f.factor)};
  }
  if (a.fullscreen) arguments.push_back("--fullscreen");
  if (a.report) arguments.push_back("--report");
  if (a.page_given) arguments.insert(arguments.end(), {"--page", a.page_text});
  arguments.push_back(a.program);
  return arguments;
}

// Whether the tool a command runs opens times.ttf: for a program's labels (any of them,
// for all), the presenter's titles and a PDF's captions.
bool reads_label_font(const Request& r) {
  if (r.command == Command::tour || r.command == Command::present ||
      r.command == Command::watch || r.command == Command::frames)
    return true;
  const Arguments& a = r.arguments;
  return (r.command == Command::export_pages && a.kind == TargetKind::pdf) ||
         draws_labels(a.program);
}

std::vector<std::string> export_arguments(const Arguments& a) {
  std::vector<std::string> arguments{a.program, a.target};
  if (a.paper_given) arguments.insert(arguments.end(), {"--paper", paper_name(a.paper)});
  return arguments;
}

// help and --version: what cannot be written is an error, as for any tool's output.
int print(const std::string& text, const char* what) {
  if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0)
    fail(1, std::string("cannot write the ") + what + ": " + std::strerror(errno));
  return 0;
}

[[noreturn]] void tour(const Places& places) {
  std::vector<std::string> names, paths;
  for (const char* program : program_names_in_order()) {
    names.push_back(program);
    paths.push_back(require_tool(places, program));
  }
  name_label_font(places, true);
  std::exit(run_tour(names, paths));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = typed_name(argv[0]);
  std::vector<std::string> words(argv + 1, argv + argc);
  // --check: the command line judged as the command would judge it, and nothing run,
  // so that ./graphsheets can refuse a wrong one before it builds.
  const bool check_only = !words.empty() && words[0] == "--check";
  if (check_only) words.erase(words.begin());
  if (words.empty() && !check_only) {
    std::fprintf(stderr, "usage:\n%s", help_text(name).c_str());
    return 2;
  }
  const Parsed parsed = parse_command_line(name, words);
  if (!parsed.ok) fail(2, parsed.error);
  const Request& r = parsed.request;
  const Arguments& a = r.arguments;
  const bool windowed = r.command == Command::present || r.command == Command::watch;
  if (r.command == Command::run || r.command == Command::tour || windowed)
    require_display(r, name);
  if (r.command == Command::run || r.command == Command::tour)
    apply_window_scale(a.scale, check_only);
  const std::vector<std::string> presenting =
      windowed ? presenter_arguments(a, check_only) : std::vector<std::string>{};
  if (check_only) return 0;

  const Places places = find_places(executable_folder());
  switch (r.command) {
    case Command::help:
      return print(help_text(name), "help");
    case Command::count:
      return print_counts(r.count);
    case Command::version:
      return print("graphsheets " GRAPHSHEETS_VERSION "\n", "version");
    case Command::run: {
      const std::string path = require_tool(places, a.program);
      name_label_font(places, reads_label_font(r));
      exec_tool(path, {});
    }
    case Command::tour:
      tour(places);
    case Command::present: {
      const std::string path = require_tool(places, "presenter");
      name_label_font(places, reads_label_font(r));
      exec_tool(path, presenting);
    }
    case Command::watch: {
      const std::string path = require_tool(places, "watcher");
      name_label_font(places, true);
      exec_tool(path, presenting);
    }
    case Command::frames: {
      const std::vector<std::string> arguments{"--frames", a.program, a.operands[1], a.operands[2]};
      const std::string path = require_tool(places, "watcher");
      name_label_font(places, true);
      exec_tool(path, arguments);
    }
    case Command::export_pages: {
      const std::vector<std::string> arguments = export_arguments(a);
      const std::string path = require_tool(places, "export-pages");
      name_label_font(places, reads_label_font(r));
      exec_tool(path, arguments);
    }
  }
  return 2;
}
