// The desktop's size and the SDL flavour, asked of SDL itself. SDL is loaded only when
// asked: under sdl12-compat merely loading it loads SDL 2 and some sixty libraries
// (about 10 ms), which a command that opens no window should not pay.
#include "kit/desktop.h"
#include "kit/video_drivers.h"

#include "kit/kit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>

namespace {

// The calls used here, looked up as a linked program would see them (the first
// definition in the process wins), from SDL 1.2's one library name.
struct SdlCalls {
  decltype(&SDL_InitSubSystem) init_subsystem;
  decltype(&SDL_QuitSubSystem) quit_subsystem;
  decltype(&SDL_Quit) quit;
  decltype(&SDL_VideoDriverName) video_driver_name;
  decltype(&SDL_GetVideoInfo) get_video_info;
  decltype(&SDL_Linked_Version) linked_version;
};

template <typename F>
bool look_up(const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  return f != nullptr;
}

const SdlCalls* sdl() {
  static SdlCalls calls{};
  static const bool loaded = [] {
    if (dlopen("libSDL-1.2.so.0", RTLD_NOW | RTLD_GLOBAL) == nullptr) return false;
    return look_up("SDL_InitSubSystem", calls.init_subsystem) &&
           look_up("SDL_QuitSubSystem", calls.quit_subsystem) && look_up("SDL_Quit", calls.quit) &&
           look_up("SDL_VideoDriverName", calls.video_driver_name) &&
           look_up("SDL_GetVideoInfo", calls.get_video_info) &&
           look_up("SDL_Linked_Version", calls.linked_version);
  }();
  return loaded ? &calls : nullptr;
}

bool holds(const Desktop& d, int factor) {
  return screen_width * factor <= d.width && screen_height * factor <= d.height;
}

// The driver a window would start on, as the kit chooses it: an invisible one's
// "desktop" is made up, so such a driver is not even started. The x11 setting lasts while
// SDL starts and is taken back at once.
bool start_video(const SdlCalls& s) {
  if (!named_drivers_show_windows()) return false;
  const bool choose_x11 = window_asks_for_x11();
  if (choose_x11) setenv("SDL_VIDEODRIVER", "x11", 1);
  const bool started = s.init_subsystem(SDL_INIT_VIDEO) == 0;
  if (choose_x11) unsetenv("SDL_VIDEODRIVER");
  return started;
}

}  // namespace

Desktop query_desktop() {
  Desktop desktop{false, 0, 0};
  const SdlCalls* s = sdl();
  if (s == nullptr || !start_video(*s)) return desktop;
  char driver[32] = "";
  const bool visible =
      s->video_driver_name(driver, sizeof driver) != nullptr && driver_shows_windows(driver);
  const SDL_VideoInfo* info = s->get_video_info();
  if (visible && info != nullptr && info->current_w > 0 && info->current_h > 0)
    desktop = {true, info->current_w, info->current_h};
  s->quit_subsystem(SDL_INIT_VIDEO);
  s->quit();
  return desktop;
}

bool version_scales_windows(int major, int minor, int patch) {
  return major > 1 || (major == 1 && (minor > 2 || (minor == 2 && patch >= 50)));
}

bool sdl_scales_windows() {
  const SdlCalls* s = sdl();
  const SDL_version* v = s != nullptr ? s->linked_version() : nullptr;
  return v != nullptr && version_scales_windows(v->major, v->minor, v->patch);
}

std::string size_text(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

int fitting_factor(int width, int height) {
  return std::max(1, std::min(width / screen_width, height / screen_height));
}

int fitting_factor(const Desktop& desktop) {
  return std::min(4, fitting_factor(desktop.width, desktop.height));
}

std::string scale_refusal(const Desktop& desktop, int factor) {
  if (!desktop.known || holds(desktop, factor)) return "";
  const int most = fitting_factor(desktop);
  return "at --scale " + std::to_string(factor) + " the window is " +
         size_text(screen_width * factor, screen_height * factor) + ", larger than the display (" +
         size_text(desktop.width, desktop.height) + "); " +
         (most > 1 ? "--scale " + std::to_string(most) + " is the largest that fits"
                   : "only the unscaled window fits: leave out --scale");
}
