// Settings read by SDL (and sdl12-compat) from the environment when they start.
#include "kit/settings.h"

#include <cstdlib>

void choose_software_presentation() {
  // The last argument 0 keeps whatever the user has set.
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "software", 0);
}
