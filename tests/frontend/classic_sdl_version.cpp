// Preloaded into the front end, this answers SDL_Linked_Version as the classic SDL 1.2
// library does, so that its choice for that library can be seen on this machine.
#include <SDL_version.h>

extern "C" const SDL_version* SDL_Linked_Version() {
  static const SDL_version classic{1, 2, 15};
  return &classic;
}
