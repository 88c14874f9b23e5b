// The headless back end: SDL's dummy video driver, no window; with a page sink, each
// advance_wait hands the Screen on instead of waiting.
#include "kit/backend.h"
#include "kit/harness.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace {

const PageSink* page_sink = nullptr;  // while run_into_sink runs

// SDL reads the driver setting as it starts, and only then: set for that moment, and
// put back, so that nothing of a headless run stays behind in the environment.
void start_dummy_video(const char*) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const bool was_set = before != nullptr;
  const std::string value = was_set ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  if (was_set)
    setenv("SDL_VIDEODRIVER", value.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  if (!started)
    fail_display("cannot start SDL's dummy display", SDL_GetError(),
                 "check that SDL 1.2 (libsdl1.2-compat) is installed");
}

void tell_open() {
  if (page_sink != nullptr && page_sink->on_open) page_sink->on_open();
}

// With a sink nothing is on show: it reads the Screen itself at each wait, and SDL's
// dummy presentation would cost more than drawing a page.
void flip_unless_sinking() {
  if (page_sink == nullptr) present_screen();
}

bool hand_to_sink() {
  if (page_sink == nullptr) return false;
  page_sink->on_page();
  return true;
}

}  // namespace

const DisplayBackend& headless_backend() {
  static const DisplayBackend backend{start_dummy_video, set_screen_mode, true, tell_open,
                                      flip_unless_sinking, hand_to_sink};
  return backend;
}

void use_dummy_display() { choose_backend(headless_backend()); }

void use_window_display() { choose_backend(window_backend()); }

int run_into_sink(int (*run)(), const PageSink& sink) {
  const DisplayBackend& before = chosen_backend();
  const PageSink* outer = page_sink;
  page_sink = &sink;
  choose_backend(headless_backend());
  const int status = run();
  page_sink = outer;
  choose_backend(before);
  return status;
}
