// Kit-internal: the display context's back ends. display.cpp holds what every Screen
// shares (colours, clearing, labels, the advance wait on SDL's queue, shutdown); a back
// end holds what depends on where the Screen goes: kit/window.cpp to a window on the
// user's display, kit/headless.cpp nowhere: on SDL's dummy driver, where tests push
// events, or into memory with no video at all, its pages handed to a sink.
#pragma once
#include <cstdint>

struct SDL_Surface;

struct DisplayBackend {
  // Starts SDL's video for `program`, or says in one line what failed and exits 1;
  // nullptr: no SDL video, nor a video mode, the Screen in the kit's own memory.
  void (*start_video)(const char* program);
  // Sets the 800 × 600 video mode; nullptr when it cannot be set.
  SDL_Surface* (*set_video_mode)();
  // Whether the Screen is always an image of the kit's own, not the video surface.
  bool own_image;
  // Once the Screen is open, before the program draws.
  void (*opened)();
  // flip_screen.
  void (*flip)();
  // At an advance_wait: true when the back end has dealt with the page itself, false to
  // wait for a key press or a quit request on SDL's queue.
  bool (*hand_page)();
};

const DisplayBackend& window_backend();
const DisplayBackend& headless_backend();  // on SDL's dummy driver, with its queue

// The back end the next open_screen uses: the window unless a harness chose otherwise.
void choose_backend(const DisplayBackend& backend);
const DisplayBackend& chosen_backend();

// From the common part, for the back ends.
// One line on stderr naming the program, what failed, why and what to do; then exit 1.
[[noreturn]] void fail_display(const char* what, const char* why, const char* remedy);
// The 800 × 600 × 32 mode, as every Screen asks for it.
SDL_Surface* set_screen_mode();
// Shows the Screen: copied to the window's surface when it is an image of its own.
void present_screen();
// Makes the Screen an SDL surface over `pixels` in the video surface's format.
void use_screen_memory(std::uint32_t* pixels, int pitch_bytes);
// The open Screen, for the harness's readers.
SDL_Surface* open_screen_surface();
