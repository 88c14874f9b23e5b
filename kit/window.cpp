// The window back end: the Screen shown in a window on the user's display.
#include "kit/backend.h"
#include "kit/held_stderr.h"
#include "kit/settings.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// A signal is not the user closing the window, which only turns the page: SDL would
// make SIGINT and SIGTERM quit requests, and Ctrl-C would then take one press a page.
// The handler ends the process with the signal's own default action at once, in a wait
// or in the middle of a page; the X server then takes the window away, nothing more
// reaches standard output, and the parent sees the process ended by that signal.
extern "C" void end_by_signal(int signal) {
  std::raise(signal);  // the handler was reset on entry, and the signal left unblocked
}

// Before SDL starts, which leaves alone any handler it finds in place. A signal the
// parent has the program ignore (nohup) stays ignored.
void end_on_signals() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now = {};
    if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction ending = {};
    ending.sa_handler = end_by_signal;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal, &ending, nullptr);
  }
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool headless_driver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

// SDL 2 under sdl12-compat falls back to an invisible "offscreen" window when it cannot
// reach a display, and the program would then wait for a key nobody can press. Unless a
// driver is asked for by name, an X display alone is reached through x11 only, and a
// headless driver is refused.
void start_window_video(const char* program) {
  // A window needs a desktop; what it shows can be had without one, as files.
  char no_display[256];
  std::snprintf(no_display, sizeof no_display,
                "run it on a desktop, or without one export its pages: graphsheets export %s DIR",
                program);
  const bool driver_named = environment("SDL_VIDEODRIVER") != nullptr;
  const char* x_display = environment("DISPLAY");
  if (!driver_named && x_display == nullptr && environment("WAYLAND_DISPLAY") == nullptr)
    fail_display("cannot start the display", "no display (DISPLAY is not set)", no_display);
  if (!driver_named && environment("WAYLAND_DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "x11", 1);
  choose_software_presentation();
  end_on_signals();
  const HeldStderr held = hold_stderr();
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  char driver[32] = "";
  const bool headless = started && !driver_named &&
                        SDL_VideoDriverName(driver, sizeof driver) != nullptr &&
                        headless_driver(driver);
  char said[4096], said_in_line[1024];
  release_stderr(held, said, sizeof said);
  if (started && !headless) {
    std::fputs(said, stderr);
    SDL_WM_SetCaption(program, program);  // before the window exists, so it never goes unnamed
    return;
  }
  join_lines(said, said_in_line, sizeof said_in_line);
  const bool more = said_in_line[0] != '\0';
  char why[1600];
  if (!started)
    std::snprintf(why, sizeof why, "cannot connect to the display%s%s (%s%s%s)",
                  x_display != nullptr ? " " : "", x_display != nullptr ? x_display : "",
                  SDL_GetError(), more ? "; " : "", said_in_line);
  else
    std::snprintf(why, sizeof why, "no display found, only SDL's invisible one%s%s%s",
                  more ? " (" : "", said_in_line, more ? ")" : "");
  fail_display("cannot start the display", why, no_display);
}

// Where the software path cannot open the window, SDL's own choice gets a try.
SDL_Surface* set_window_mode() {
  SDL_Surface* video = set_screen_mode();
  if (video == nullptr && forget_software_presentation()) video = set_screen_mode();
  return video;
}

void nothing() {}

bool wait_on_the_queue() { return false; }

}  // namespace

const DisplayBackend& window_backend() {
  static const DisplayBackend backend{start_window_video, set_window_mode, false, nothing,
                                      present_screen, wait_on_the_queue};
  return backend;
}
