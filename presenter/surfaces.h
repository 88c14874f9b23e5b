// The viewer's pictures on any 32-bit SDL surfaces: a page painted in its colours, the
// key card over it, the page at a whole factor or enlarged smoothly with the caption in
// its margin, and the whole screen drawn in memory without a display.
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

// The screen `layout` describes, showing `picture` with `caption`, drawn in memory
// without a display (the caption in the label font, kit/font_file.h), as RGB
// bytes row by row. False, with `error` saying what failed and what to do.
bool draw_screen_rgb(const IndexedPicture& picture, const ScreenLayout& layout,
                     std::span<const std::string> caption, std::vector<std::uint8_t>& rgb,
                     std::string& error);

// `rgb` (0xRRGGBB) in the surface's format, and a rectangle filled with a colour so
// mapped (nothing, for an empty one).
std::uint32_t map_rgb(const SDL_Surface* surface, std::uint32_t rgb);
void fill_rect(SDL_Surface* surface, int x, int y, int w, int h, std::uint32_t colour);
