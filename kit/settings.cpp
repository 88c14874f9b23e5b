// SDL reads these settings from the environment when it starts and when it sets the
// video mode, and looks at the signal handlers in place when it starts, so they are made
// before SDL_Init.
#include "kit/settings.h"

#include <array>
#include <csignal>
#include <cstdlib>

namespace {

extern "C" void end_by_signal(int signal) {
  std::raise(signal);  // the handler was reset on entry, and the signal left unblocked
}

struct Setting {
  const char* name;
  const char* value;
};

constexpr std::array<Setting, 3> software_presentation{{
    {"SDL_RENDER_DRIVER", "software"},
    {"SDL12COMPAT_OPENGL_SCALING", "0"},
    {"SDL_FRAMEBUFFER_ACCELERATION", "software"},
}};

std::array<bool, software_presentation.size()> made_here{};

}  // namespace

void choose_software_presentation() {
  for (std::size_t i = 0; i < software_presentation.size(); ++i) {
    const Setting& s = software_presentation[i];
    if (std::getenv(s.name) != nullptr) continue;  // the user's own choice stands
    made_here[i] = setenv(s.name, s.value, 0) == 0;
  }
}

bool forget_software_presentation() {
  bool any = false;
  for (std::size_t i = 0; i < software_presentation.size(); ++i) {
    if (!made_here[i]) continue;
    unsetenv(software_presentation[i].name);
    made_here[i] = false;
    any = true;
  }
  return any;
}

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
