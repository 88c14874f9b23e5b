// Settings every window of the suite asks of SDL before it starts.
#pragma once

// Presentation in software: SDL_RENDER_DRIVER=software, SDL12COMPAT_OPENGL_SCALING=0 and
// SDL_FRAMEBUFFER_ACCELERATION=software, each only where the user has not set it, so no
// GL library is loaded (on a machine without a working GL driver, loading one alone can
// fail or take long). Call before SDL_Init.
void choose_software_presentation();
