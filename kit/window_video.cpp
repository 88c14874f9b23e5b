// Starting SDL's video where a window can be seen.
#include "kit/window_video.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

bool invisible_driver(const char* name) {
  return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0;
}

}  // namespace

const char* environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

WindowVideo start_window_video() {
  const bool driver_named = environment_value("SDL_VIDEODRIVER") != nullptr;
  const bool wayland = environment_value("WAYLAND_DISPLAY") != nullptr;
  if (!driver_named && !wayland && environment_value("DISPLAY") == nullptr)
    return WindowVideo::no_display;
  if (!driver_named && !wayland) setenv("SDL_VIDEODRIVER", "x11", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return WindowVideo::cannot_connect;
  char driver[32] = "";
  if (!driver_named && SDL_VideoDriverName(driver, sizeof driver) != nullptr &&
      invisible_driver(driver)) {
    SDL_Quit();
    return WindowVideo::invisible_only;
  }
  return WindowVideo::started;
}
