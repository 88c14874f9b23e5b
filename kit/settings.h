// SDL settings the suite's windows make before SDL starts.
#pragma once

// Presents the window through SDL's software renderer rather than OpenGL, so that no GL
// library (and with Mesa, no LLVM) is loaded: a window then holds about 16 MB instead of
// over 100. Sets SDL_RENDER_DRIVER=software, SDL12COMPAT_OPENGL_SCALING=0 and
// SDL_FRAMEBUFFER_ACCELERATION=software, each only where the user has not set it.
// Call it before SDL_Init.
void choose_software_presentation();
// Takes back what the last choose_software_presentation set, leaving the user's own
// settings alone: for a window the software path could not open, so that SDL's own
// choice is tried instead. False when it had set nothing.
bool forget_software_presentation();
