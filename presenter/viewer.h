// The presenter's window: 800 × 600 pictures shown at a whole factor, each pixel a sharp
// square, in a window or full screen, and what the user does turned into a few kinds
// of input. The only presenter code that talks to SDL and SDL_ttf.
#pragma once
#include "kit/kit.h"
#include "presenter/input.h"

#include <cstdint>
#include <span>
#include <string>

struct SDL_Surface;
struct _TTF_Font;

// An 800 × 600 picture in its few colours.
struct IndexedPicture {
  std::span<const std::uint32_t> palette;  // 0xRRGGBB
  std::span<const std::uint8_t> indices;   // screen_width × screen_height, row by row
};

// The screen around the picture in full screen: dark, neutral, in no page.
constexpr std::uint32_t border_rgb = 0x202020;

// The window, 800 × 600 times `scale`, titled `title`. False, with `error` saying what
// failed and what to do, when there is no display to show it on.
bool open_viewer(int scale, const std::string& title, std::string& error);
void close_viewer();
void set_viewer_title(const std::string& title);
// Shows `picture`, with the key card drawn over a copy of it when `card` is not empty;
// both must stay valid until the next call, for show_again.
void show_picture(const IndexedPicture& picture, std::span<const KeyCardLine> card);
void show_again();  // the last picture once more, when the window has lost its pixels
// Full screen at the largest whole factor the screen holds, or back to the window.
bool set_full_screen(bool on, std::string& error);
bool card_font_ready();  // the key card's font ("times.ttf") could be opened
Input wait_for_input();  // blocks until something the presenter may act on happens
// Takes what SDL's queue holds without waiting: true with the first input of use.
bool poll_for_input(Input& input);

// The pieces, on any 32-bit SDL surfaces.
// The picture into an 800 × 600 surface.
void paint_picture(SDL_Surface* canvas, const IndexedPicture& picture);
// The key card, centred on the 800 × 600 surface; false if it does not fit there.
bool draw_key_card(SDL_Surface* canvas, _TTF_Font* font, std::span<const KeyCardLine> lines);
// `from` (800 × 600) at `factor` into the middle of `to`, by nearest neighbour, the rest
// of `to` in the border colour. Both surfaces have the same pixel format.
void copy_scaled(SDL_Surface* from, SDL_Surface* to, int factor);
// A key press as the presenter reads it, from SDL's key symbol, modifiers and character:
// named as SDL names the key, with what it types; a keypad key without NumLock named as
// the arrow, Home, End, Page Up or Page Down it is then.
Input read_key(int symbol, int modifiers, std::uint16_t unicode);
