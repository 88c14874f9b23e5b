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

// A signal is not the user closing the window, which only turns the page: SDL would make
// SIGINT and SIGTERM quit requests, and Ctrl-C would then take one press a page. From
// here on SIGINT, SIGTERM and SIGHUP end the process at once with their own default
// action, in a wait or in the middle of a page; the X server then takes the window away,
// nothing more reaches standard output, and the parent sees the process ended by that
// signal. A signal the parent has the process ignore (nohup) stays ignored. Call it
// before SDL_Init, which leaves alone any handler it finds in place.
void end_on_signals();
