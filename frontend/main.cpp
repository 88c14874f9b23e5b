// graphsheets: the suite's command line. Runs a program in a window, the tour of all
// eight, the presenter, or the export of pages; finds its tools and font beside itself.
#include "frontend/command_line.h"
#include "frontend/launch.h"
#include "frontend/places.h"
#include "frontend/scale.h"
#include "kit/desktop.h"
#include "kit/video_drivers.h"
#include "frontend/program_names.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A window needs a display; without one the pages can still be had, as files. SDL's
// invisible drivers would show a window nobody sees, waiting for keys nobody can press.
void require_display(const Request& r, const std::string& name) {
  const std::string advice = "write the pages without one: " + name + " export " +
                             (r.command == Command::tour ? "all" : r.program) + " DIR";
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
      say("scaling needs sdl12-compat (Debian's libsdl1.2-compat), not the classic SDL 1.2; "
          "running unscaled");
    return;
  }
  const Factor f = choose_factor(scale, query_desktop());
  settle_factor(f, quiet);
  if (quiet) return;
  setenv("SDL12COMPAT_WINDOW_SCALING", std::to_string(f.factor).c_str(), 1);
  setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
}

std::vector<std::string> presenter_arguments(const Request& r, bool quiet) {
  std::vector<std::string> arguments;
  if (r.scale.given) {
    const Factor f = choose_factor(r.scale, query_desktop());
    settle_factor(f, quiet);
    arguments = {"--scale", std::to_string(f.factor)};
  }
  if (r.fullscreen) arguments.push_back("--fullscreen");
  if (r.report) arguments.push_back("--report");
  arguments.push_back(r.program);
  return arguments;
}

// The user's path against the user's working directory: the tools run elsewhere.
std::string user_path(const std::string& typed) {
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(typed, ec);
  if (ec) fail(1, "cannot resolve " + typed + ": " + ec.message());
  return path.lexically_normal().string();
}

std::vector<std::string> export_arguments(const Request& r) {
  std::vector<std::string> arguments{r.program, user_path(r.target)};
  if (!r.paper.empty()) arguments.insert(arguments.end(), {"--paper", r.paper});
  return arguments;
}

[[noreturn]] void tour(const Places& places) {
  std::vector<std::string> names, paths;
  for (const char* program : program_names_in_order()) {
    names.push_back(program);
    paths.push_back(require_tool(places, program));
  }
  enter_font_folder(places);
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
  if (r.command == Command::run || r.command == Command::tour || r.command == Command::present)
    require_display(r, name);
  if (r.command == Command::run || r.command == Command::tour)
    apply_window_scale(r.scale, check_only);
  const std::vector<std::string> presenting =
      r.command == Command::present ? presenter_arguments(r, check_only) : std::vector<std::string>{};
  if (check_only) return 0;

  const Places places = find_places(executable_folder());
  switch (r.command) {
    case Command::help:
      std::fputs(help_text(name).c_str(), stdout);
      return 0;
    case Command::version:
      std::printf("graphsheets %s\n", GRAPHSHEETS_VERSION);
      return 0;
    case Command::run: {
      const std::string path = require_tool(places, r.program);
      enter_font_folder(places);
      exec_tool(path, {});
    }
    case Command::tour:
      tour(places);
    case Command::present: {
      const std::string path = require_tool(places, "presenter");
      enter_font_folder(places);
      exec_tool(path, presenting);
    }
    case Command::export_pages: {
      const std::vector<std::string> arguments = export_arguments(r);
      const std::string path = require_tool(places, "export-pages");
      enter_font_folder(places);
      exec_tool(path, arguments);
    }
  }
  return 2;
}
