// The presenter's window: 800 × 600 pictures shown at a whole factor, each pixel a sharp
// square, in a window; full screen (or resized by the window manager) as large as the
// screen holds them, with the caption in the margin; and what the user does turned into
// a few kinds of input. The only presenter code that talks to SDL and SDL_ttf.
#pragma once
#include "kit/kit.h"
#include "presenter/full_screen.h"
#include "presenter/input.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;
struct _TTF_Font;

// An 800 × 600 picture in its few colours.
struct IndexedPicture {
  std::span<const std::uint32_t> palette;  // 0xRRGGBB
  std::span<const std::uint8_t> indices;   // screen_width × screen_height, row by row
};

// What a user can have without a window, the last words of the refusal to open one:
// with no display at all, and with one that cannot be used. The presenter's pages, unless
// the tool says otherwise.
struct Windowless {
  std::string no_display = "without one export the pages: graphsheets export PROGRAM|all DIR|FILE.pdf|FILE.html";
  std::string elsewhere = "export the pages instead: graphsheets export PROGRAM|all DIR";
};
// The window, 800 × 600 times `scale`, titled `title`. False, with `error` saying what
// failed and what to do (`windowless`), when there is no display to show it on.
bool open_viewer(int scale, const std::string& title, std::string& error,
                 const Windowless& windowless = {});
void close_viewer();
void set_viewer_title(const std::string& title);
// Shows `picture`, with the key card drawn over a copy of it when `card` is not empty;
// both must stay valid until the next call, for show_again. No caption: in full screen
// the picture fills the screen, with no room kept for one.
void show_picture(const IndexedPicture& picture, std::span<const KeyCardLine> card);
void show_again();  // the last picture once more, when the window has lost its pixels
// What the viewer shows: the picture, the key card over it unless empty, and where the
// page is not at the window's own size (full screen, or a window the window manager
// has resized) the caption's items (none when empty) in the margin, the page filling
// the screen or at a whole factor only, and room kept for the caption or not. The
// picture and the card must stay valid until the next call. Only what changed is drawn.
struct ViewerFrame {
  IndexedPicture picture;
  std::span<const KeyCardLine> card;
  std::vector<std::string> caption;
  bool whole_pixels = false;
  bool caption_room = true;
};
void show_view(const ViewerFrame& view);
// Full screen, the page as large as the screen holds it (whole_pixels: at the largest
// whole factor), or back to the window.
bool set_full_screen(bool on, std::string& error);
// Full screen, SDL's or the window manager's own (a desktop's shortcut), which
// set_full_screen(false) leaves too.
bool in_full_screen();
bool card_font_ready();  // the key card's font ("times.ttf") could be opened
Input wait_for_input();  // blocks until something the presenter may act on happens
// The same for at most `milliseconds`: false when nothing came in that time.
bool wait_for_input(Input& input, int milliseconds);
std::uint32_t viewer_ticks();  // milliseconds on SDL's clock, for the caption's time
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
// The whole screen: the 800 × 600 `canvas` (the page, and the key card over it) where
// `layout` puts it, `caption` in its margin (none when empty), the rest the border's
// colour. `canvas` and `screen` share a pixel format of 32 bits.
void draw_screen(SDL_Surface* canvas, SDL_Surface* screen, const ScreenLayout& layout,
                 std::span<const std::string> caption, _TTF_Font* font);
// Only the caption's margin, drawn again: the caption shown, changed, or taken away.
// Beside the page each of `caption`'s items starts a line; below it they follow one
// another with " — " between them; an item too long for its line goes on by words (by
// letters, a word longer than the line).
void draw_caption(SDL_Surface* screen, const ScreenLayout& layout,
                  std::span<const std::string> caption, _TTF_Font* font);

// The screen `layout` describes, showing `picture` with `caption`, drawn in memory
// without a display (the caption in the label font, kit/font_file.h), as RGB
// bytes row by row. False, with `error` saying what failed and what to do.
bool draw_screen_rgb(const IndexedPicture& picture, const ScreenLayout& layout,
                     std::span<const std::string> caption, std::vector<std::uint8_t>& rgb,
                     std::string& error);
// A key press as the presenter reads it, from SDL's key symbol, modifiers and character:
// named as SDL names the key, with what it types; a keypad key without NumLock named as
// the arrow, Home, End, Page Up or Page Down it is then.
Input read_key(int symbol, int modifiers, std::uint16_t unicode);
