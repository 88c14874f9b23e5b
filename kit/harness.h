// Runs programs headless, for the page library and tests: with no window and no display
// needed, each advance_wait can hand the Screen to a page sink instead of waiting. The
// programs know nothing of it.
#pragma once
#include <cstdint>
#include <functional>

// Every open_screen from now on is headless; advance_wait still waits on SDL's queue,
// where tests push their events. SDL_VIDEODRIVER is set only while SDL starts, and then
// put back as it was. This, not a program's window start, is how tests drive the kit
// on SDL's dummy driver: a window start refuses every driver that shows no window.
void use_dummy_display();
// From now on a window, the presenter's included, may start on a driver that shows
// none, such as the dummy one: for tests that drive a window start itself in process.
void allow_unseen_windows();

struct PageSink {
  std::function<void()> on_page;  // at each advance_wait, which then returns at once
  std::function<void()> on_open;  // if set: once the Screen is open, before any drawing
};

// Runs `run` headless with `sink`; flip_screen shows nothing meanwhile. The Screen is
// the kit's own memory: SDL's video is neither started nor stopped, so a window the
// process has open (the presenter's) stays as it is. Afterwards the display chosen
// before is back. Returns what `run` returned.
int run_into_sink(int (*run)(), const PageSink& sink);
// The same on SDL's dummy driver with its video mode, as runs were made before the
// Screen went into memory: the reference the bench and tests hold that path to.
int run_into_sink_on_dummy_video(int (*run)(), const PageSink& sink);

// The Screen as 8-bit RGB triples, row by row: 800 × 600 × 3 bytes.
void read_screen_rgb(std::uint8_t* rgb);
// The same as one 0xRRGGBB word a pixel: 800 × 600 words.
void read_screen_colours(std::uint32_t* colours);
// The Screen in its few colours: each pixel's position (800 × 600 bytes, row by row) in
// `palette`, which gets the colours as 0xRRGGBB in the order they first come. Returns
// how many, or -1 when there are more than 256 (`palette` holds 256).
int read_screen_indices(std::uint8_t* indices, std::uint32_t* palette);
// Makes the Screen an SDL surface over caller-owned memory with the given row pitch,
// so tests can see that drawing follows the pitch and stays inside each row.
void draw_into_memory(std::uint32_t* pixels, int pitch_bytes);
