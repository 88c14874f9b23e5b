// Starting SDL's video where a window can be seen.
#include "kit/harness.h"
#include "kit/window_video.h"

#include "kit/held_stderr.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool unseen_windows_allowed = false;  // by a test, through allow_unseen_windows

bool shows_windows(const char* driver) {
  return unseen_windows_allowed || driver_shows_windows(driver);
}

}  // namespace

void allow_unseen_windows() { unseen_windows_allowed = true; }

WindowVideo start_window_video() {
  // With a driver named or WAYLAND_DISPLAY set, a missing DISPLAY is no failure here.
  if (window_asks_for_x11() && environment_value("DISPLAY") == nullptr)
    return WindowVideo::no_display;
  if (!unseen_windows_allowed && !named_drivers_show_windows()) return WindowVideo::invisible_only;
  // Overwrites, because a variable set but empty counts as unset here and would otherwise stay
  // empty. From then on x11 counts as named, so a second call skips the DISPLAY check above.
  if (window_asks_for_x11()) setenv("SDL_VIDEODRIVER", "x11", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return WindowVideo::cannot_connect;
  char driver[32] = "";
  // The environment check cannot settle this: with only WAYLAND_DISPLAY set, SDL picks the driver
  // itself.
  if (SDL_VideoDriverName(driver, sizeof driver) == nullptr || !shows_windows(driver)) {
    SDL_Quit();
    return WindowVideo::invisible_only;
  }
  return WindowVideo::started;
}

WindowVideo start_window_video_held(char* said, std::size_t size) {
  // No return may come between hold and release, or standard error would stay held.
  const HeldStderr held = hold_stderr();
  const WindowVideo video = start_window_video();
  release_stderr(held, said, size);
  return video;
}

void describe_video_failure(WindowVideo video, const char* said, char* why, std::size_t size) {
  char said_in_line[1024];
  join_lines(said, said_in_line, sizeof said_in_line);
  const bool more = said_in_line[0] != '\0';
  const char* x_display = environment_value("DISPLAY");
  // Tested before `video`. It is false only when SDL_VIDEODRIVER has a value, so the %s below
  // never gets a null pointer; the x11 set by start_window_video passes.
  if (!named_drivers_show_windows())
    std::snprintf(why, size, "SDL_VIDEODRIVER=%s shows no window",
                  environment_value("SDL_VIDEODRIVER"));
  else if (video == WindowVideo::cannot_connect)
    std::snprintf(why, size, "cannot connect to the display%s%s (%s%s%s)",
                  x_display != nullptr ? " " : "", x_display != nullptr ? x_display : "",
                  SDL_GetError(), more ? "; " : "", said_in_line);
  else
    std::snprintf(why, size, "no display found, only SDL's invisible one%s%s%s",
                  more ? " (" : "", said_in_line, more ? ")" : "");
}
