// The presenter's window: 800 × 600 pictures shown at a whole factor, each pixel a sharp
// square, in a window; full screen (or resized by the window manager) as large as the
// screen holds them, with the caption in the margin; and what the user does turned into
// a few kinds of input. The only presenter code that talks to SDL and SDL_ttf.
#pragma once
#include "commands/faults.h"
#include "kit/kit.h"
#include "presenter/full_screen.h"
#include "presenter/input.h"
#include "presenter/surfaces.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The window, 800 × 600 times `scale`, titled `title`. False, with `error` saying what
// failed and what to do (`windowless`), when there is no display to show it on.
bool open_viewer(int scale, const std::string& title, std::string& error,
                 const Windowless& windowless);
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
