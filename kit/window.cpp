// The window back end: the Screen shown in a window on the user's display.
#include "kit/backend.h"
#include "kit/settings.h"
#include "kit/window_video.h"

#include <SDL.h>

#include <cstdio>

namespace {

// Starts SDL's video for the program's window, or says in one line why there is none and
// what to do instead, and exits 1. What Xlib and libwayland write to stderr while SDL
// connects goes into that line when it fails, and on to stderr unchanged when it works.
void start_program_video(const char* program) {
  // A window needs a desktop; what it shows can be had without one, as files.
  char no_display[256];
  std::snprintf(no_display, sizeof no_display,
                "run it on a desktop, or without one export its pages: graphsheets export %s DIR",
                program);
  choose_software_presentation();
  end_on_signals();
  char said[4096];
  const WindowVideo video = start_window_video_held(said, sizeof said);
  if (video == WindowVideo::started) {
    std::fputs(said, stderr);
    SDL_WM_SetCaption(program, program);  // before the window exists, so it never goes unnamed
    return;
  }
  if (video == WindowVideo::no_display)
    fail_display("cannot start the display", "no display (DISPLAY is not set)", no_display);
  char why[1600], unset[300];
  describe_video_failure(video, said, why, sizeof why);
  std::snprintf(unset, sizeof unset,
                "unset it to run on the desktop, or write the pages without one: "
                "graphsheets export %s DIR", program);
  fail_display("cannot start the display", why, named_drivers_show_windows() ? no_display : unset);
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
  static const DisplayBackend backend{start_program_video, set_window_mode, false, nothing,
                                      present_screen, wait_on_the_queue};
  return backend;
}
