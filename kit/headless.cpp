// The headless back ends, no window: SDL's dummy video driver, whose queue tests push
// events into; and the Screen in memory with no SDL video at all, for page sinks, where
// each advance_wait hands the Screen on instead of waiting. A video mode on the dummy
// driver costs more than drawing most programs whole (a renderer, a texture, screens
// cleared, and sdl12-compat loading SDL 2 at every start), and a sink needs none of it.
#include "kit/backend.h"
#include "kit/harness.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace {

const PageSink* page_sink = nullptr;  // while run_into_sink runs

// A setting made for the moment SDL starts, and put back as it was after.
struct HeldSetting {
  const char* name;
  bool was_set;
  std::string value;
};

HeldSetting hold_setting(const char* name, const char* value) {
  const char* before = std::getenv(name);
  HeldSetting held{name, before != nullptr, before != nullptr ? before : ""};
  setenv(name, value, 1);
  return held;
}

void put_back(const HeldSetting& held) {
  if (held.was_set)
    setenv(held.name, held.value.c_str(), 1);
  else
    unsetenv(held.name);
}

// SDL reads these as it starts, and only then: so nothing of a headless run stays
// behind in the environment. Nor does SDL take SIGINT and SIGTERM over: with nothing
// on show, their quit requests would go unread, and Ctrl-C would be lost.
void start_dummy_video(const char*) {
  const HeldSetting driver = hold_setting("SDL_VIDEODRIVER", "dummy");
  const HeldSetting signals = hold_setting("SDL_NO_SIGNAL_HANDLERS", "1");
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  put_back(signals);
  put_back(driver);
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

// Nothing to show a page on, and no SDL video to start or stop.
const DisplayBackend& memory_backend() {
  static const DisplayBackend backend{nullptr, nullptr, true, tell_open, flip_unless_sinking,
                                      hand_to_sink};
  return backend;
}

int run_with_sink(const DisplayBackend& backend, int (*run)(), const PageSink& sink) {
  const DisplayBackend& before = chosen_backend();
  const PageSink* outer = page_sink;
  page_sink = &sink;
  choose_backend(backend);
  const int status = run();
  page_sink = outer;
  choose_backend(before);
  return status;
}

}  // namespace

const DisplayBackend& headless_backend() {
  static const DisplayBackend backend{start_dummy_video, set_screen_mode, true, tell_open,
                                      flip_unless_sinking, hand_to_sink};
  return backend;
}

void use_dummy_display() { choose_backend(headless_backend()); }

int run_into_sink(int (*run)(), const PageSink& sink) {
  return run_with_sink(memory_backend(), run, sink);
}

int run_into_sink_on_dummy_video(int (*run)(), const PageSink& sink) {
  return run_with_sink(headless_backend(), run, sink);
}
