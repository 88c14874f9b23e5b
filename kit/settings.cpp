// SDL reads these settings from the environment when it starts and when it sets the
// video mode, so they are made there, before SDL_Init.
#include "kit/settings.h"

#include <array>
#include <cstdlib>

namespace {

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
