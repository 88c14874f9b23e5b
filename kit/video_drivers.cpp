#include "kit/video_drivers.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// SDL 2's drivers (under sdl12-compat) and classic SDL 1.2's that draw on a screen in
// front of someone, on the systems the suite is built for.
constexpr std::array<const char*, 9> visible_drivers = {
    "x11", "wayland", "kmsdrm", "kmsdrm_legacy", "directfb", "rpi", "vivante", "fbcon", "dga"};

}  // namespace

const char* environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

bool driver_shows_windows(const char* name) {
  for (const char* visible : visible_drivers)
    if (strcasecmp(name, visible) == 0) return true;
  return false;
}

bool named_drivers_show_windows() {
  const char* named = environment_value("SDL_VIDEODRIVER");
  if (named == nullptr) return true;
  char name[64];
  for (const char* at = named;;) {
    const std::size_t length = std::strcspn(at, ",");
    if (length >= sizeof name) return false;  // no driver has so long a name
    std::memcpy(name, at, length);
    name[length] = '\0';
    if (!driver_shows_windows(name)) return false;
    if (at[length] == '\0') return true;
    at += length + 1;
  }
}

bool window_asks_for_x11() {
  return environment_value("SDL_VIDEODRIVER") == nullptr &&
         environment_value("WAYLAND_DISPLAY") == nullptr;
}
