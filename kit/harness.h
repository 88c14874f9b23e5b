// Runs programs headless, for page export and tests: each advance_wait hands the Screen
// to a page sink instead of blocking. The programs know nothing of it.
#pragma once
#include <cstdint>

using PageSink = void (*)(void* context);

// Selects SDL's dummy video driver, so open_screen needs no display.
void use_dummy_display();
// While set, advance_wait calls sink(context) and returns at once, flip_screen does
// nothing, and open_screen calls on_open(context), if given, once the Screen is open.
// nullptr restores the wait and the flips.
void set_page_sink(PageSink sink, void* context, PageSink on_open = nullptr);
// The Screen as 8-bit RGB triples, row by row: 800 × 600 × 3 bytes.
void read_screen_rgb(std::uint8_t* rgb);
// Makes the Screen an SDL surface over caller-owned memory with the given row pitch,
// so tests can see that drawing follows the pitch and stays inside each row.
void draw_into_memory(std::uint32_t* pixels, int pitch_bytes);
