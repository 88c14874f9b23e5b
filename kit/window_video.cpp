// Starting SDL's video where a window can be seen.
#include "kit/harness.h"
#include "kit/window_video.h"

#include <SDL.h>

#include <cstdlib>

namespace {

bool unseen_windows_allowed = false;  // by a test, through allow_unseen_windows

bool shows_windows(const char* driver) {
  return unseen_windows_allowed || driver_shows_windows(driver);
}

}  // namespace

void allow_unseen_windows() { unseen_windows_allowed = true; }

WindowVideo start_window_video() {
  if (window_asks_for_x11() && environment_value("DISPLAY") == nullptr)
    return WindowVideo::no_display;
  if (!unseen_windows_allowed && !named_drivers_show_windows()) return WindowVideo::invisible_only;
  if (window_asks_for_x11()) setenv("SDL_VIDEODRIVER", "x11", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return WindowVideo::cannot_connect;
  char driver[32] = "";
  if (SDL_VideoDriverName(driver, sizeof driver) == nullptr || !shows_windows(driver)) {
    SDL_Quit();
    return WindowVideo::invisible_only;
  }
  return WindowVideo::started;
}
