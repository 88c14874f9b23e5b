// Waiting on the X connection for SDL's next event.
#include "kit/event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

namespace {

// The X connection's socket, or -1 where the window is not an X one (the dummy driver).
int display_socket() {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

}  // namespace

bool wait_for_event(SDL_Event& event, int milliseconds) {
  const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(milliseconds > 0 ? milliseconds : 0);
  const int socket = display_socket();
  while (SDL_PollEvent(&event) == 0) {
    const int left = static_cast<int>(deadline - SDL_GetTicks());
    if (left <= 0) return false;
    if (socket < 0) {
      SDL_Delay(static_cast<Uint32>(left < 5 ? left : 5));  // no connection to sleep on
      continue;
    }
    pollfd ready{socket, POLLIN, 0};
    poll(&ready, 1, left < 50 ? left : 50);
  }
  return true;
}

bool wait_for_event(SDL_Event& event) {
  const int socket = display_socket();
  if (socket < 0) return SDL_WaitEvent(&event) != 0;
  // SDL_PollEvent reads everything the connection holds; what comes next wakes the poll.
  // The bound is for whatever SDL does on its own time, with nothing from X.
  while (SDL_PollEvent(&event) == 0) {
    pollfd ready{socket, POLLIN, 0};
    poll(&ready, 1, 50);
  }
  return true;
}
