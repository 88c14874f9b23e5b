// The viewer's pictures on any 32-bit SDL surface, and the whole screen drawn in memory.
#include "presenter/surfaces.h"

#include "kit/font_file.h"
#include "presenter/caption_flow.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace {

// Counted twice in the card's width and in its height: with columns of 200 and 150 the card is 36
// + 200 + 24 + 150 = 410 pixels wide.
constexpr int card_padding = 18;
constexpr int card_column_gap = 24;
constexpr SDL_Color card_ink = {0, 0, 0, 0};
constexpr SDL_Color card_paper = {255, 250, 225, 0};
constexpr std::uint32_t card_edge_rgb = 0x404040;

// The pitch is in bytes and may exceed width × 4, so the step down is taken on a byte pointer
// before the cast to pixels.
Uint32* row_of(SDL_Surface* surface, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

// Where SDL asks for a lock, the pixels may be touched only until the matching unlock. Fills
// through SDL come before it.
void lock(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
}

void unlock(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

}  // namespace

// Each cast keeps the low eight bits of its shift: 0x123456 gives 0x12, 0x34 and 0x56.
std::uint32_t map_rgb(const SDL_Surface* surface, std::uint32_t rgb) {
  return SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                    static_cast<Uint8>(rgb));
}

void fill_rect(SDL_Surface* surface, int x, int y, int w, int h, std::uint32_t colour) {
  // The casts below would wrap a negative size, -1 becoming 65535. fill_border_around relies on
  // this test where a strip has no extent.
  if (w <= 0 || h <= 0) return;
  SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                static_cast<Uint16>(h)};
  SDL_FillRect(surface, &r, colour);
}

void paint_picture(SDL_Surface* surface, const IndexedPicture& picture) {
  // A picture of any other size leaves the surface as it was, since the loop reads exactly one
  // index per pixel.
  if (picture.indices.size() != static_cast<std::size_t>(screen_width) * screen_height) return;
  // The palette is mapped once, so that a pixel costs one lookup. Each index must be below the
  // palette's size: the loop does not test it.
  std::vector<Uint32> colours(picture.palette.size());
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = map_rgb(surface, picture.palette[i]);
  lock(surface);
  const std::uint8_t* index = picture.indices.data();
  for (int y = 0; y < screen_height; ++y) {
    Uint32* row = row_of(surface, y);
    for (int x = 0; x < screen_width; ++x) row[x] = colours[*index++];
  }
  unlock(surface);
}

namespace {

// All of `to` but the `width` × `height` area at (left, top), in the border colour.
void fill_border_around(SDL_Surface* to, int left, int top, int width, int height) {
  // The top and bottom strips take the full width, the side strips only the rows between, so no
  // pixel is filled twice. With 800 × 600 at (112, 84) of 1024 × 768, they are 1024 × 84 above and
  // below and 112 × 600 at each side.
  const Uint32 border = map_rgb(to, border_rgb);
  fill_rect(to, 0, 0, to->w, top, border);
  fill_rect(to, 0, top + height, to->w, to->h - top - height, border);
  fill_rect(to, 0, top, left, height, border);
  fill_rect(to, left + width, top, to->w - left - width, height, border);
}

// `from` at `factor` with its top left corner at (left, top) of `to`, the rest of `to`
// the border.
void copy_scaled_to(SDL_Surface* from, SDL_Surface* to, int factor, int left, int top) {
  // A target smaller than the scaled picture gives a negative offset: (700 - 800) / 2 = -50
  // becomes 0, the width is cut to 700, and the picture loses its right side instead of being
  // written outside the row.
  left = std::max(0, left), top = std::max(0, top);
  const int width = std::min(screen_width * factor, to->w - left);
  const int height = std::min(screen_height * factor, to->h - top);
  fill_border_around(to, left, top, width, height);
  lock(from);
  lock(to);
  if (factor == 1) {  // row by row as it stands: the window at the programs' own size
    for (int y = 0; y < height; ++y)
      std::memcpy(row_of(to, top + y) + left, row_of(from, y), static_cast<std::size_t>(width) * 4);
    unlock(to);
    unlock(from);
    return;
  }
  // One source row makes `factor` target rows: at factor 3, y = 3 reads source row 1 and fills
  // rows 3, 4 and 5. Only the first is built pixel by pixel, and a last block cut by `height`
  // stops early.
  for (int y = 0; y < height; y += factor) {
    const Uint32* source = row_of(from, y / factor);
    Uint32* first = row_of(to, top + y) + left;
    for (int x = 0; x < width; ++x) first[x] = source[x / factor];
    // The other rows of the block are the same row again.
    for (int dy = 1; dy < factor && y + dy < height; ++dy)
      std::memcpy(row_of(to, top + y + dy) + left, first, static_cast<std::size_t>(width) * 4);
  }
  unlock(to);
  unlock(from);
}

}  // namespace

void copy_scaled(SDL_Surface* from, SDL_Surface* to, int factor) {
  // An odd remainder leaves its extra pixel at the right or bottom.
  copy_scaled_to(from, to, factor, (to->w - screen_width * factor) / 2,
                 (to->h - screen_height * factor) / 2);
}


bool draw_key_card(SDL_Surface* surface, TTF_Font* font, std::span<const KeyCardLine> lines) {
  // Both columns are measured over all lines first, so that the keys start at one x and a card
  // that is too large is refused before anything is drawn.
  int action_width = 0, keys_width = 0;
  for (const KeyCardLine& line : lines) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font, line.action, &w, &h);
    action_width = std::max(action_width, w);
    TTF_SizeUTF8(font, line.keys, &w, &h);
    keys_width = std::max(keys_width, w);
  }
  const int skip = TTF_FontLineSkip(font);
  const int width = 2 * card_padding + action_width + card_column_gap + keys_width;
  const int height = 2 * card_padding + static_cast<int>(lines.size()) * skip;
  if (width > screen_width || height > screen_height) return false;
  const int left = (screen_width - width) / 2, top = (screen_height - height) / 2;
  fill_rect(surface, left, top, width, height, map_rgb(surface, card_edge_rgb));
  // The paper lies two pixels inside the first rectangle, whose uncovered rim is the card's edge.
  fill_rect(surface, left + 2, top + 2, width - 4, height - 4,
            SDL_MapRGB(surface->format, card_paper.r, card_paper.g, card_paper.b));
  int y = top + card_padding;
  for (const KeyCardLine& line : lines) {
    const int columns[2] = {left + card_padding, left + card_padding + action_width + card_column_gap};
    const char* texts[2] = {line.action, line.keys};
    for (int c = 0; c < 2; ++c) {
      // An empty text has nothing to render, but its row still takes its height.
      if (texts[c][0] == '\0') continue;
      // Shaded text comes with its own background, here the card's paper, so its box does not
      // show. A text that fails to render is left out and the card still counts as drawn.
      SDL_Surface* text = TTF_RenderUTF8_Shaded(font, texts[c], card_ink, card_paper);
      if (text == nullptr) continue;
      SDL_Rect where = {static_cast<Sint16>(columns[c]), static_cast<Sint16>(y), 0, 0};
      SDL_BlitSurface(text, nullptr, surface, &where);
      SDL_FreeSurface(text);
    }
    y += skip;
  }
  return true;
}

void draw_screen(SDL_Surface* canvas, SDL_Surface* screen, const ScreenLayout& layout,
                 std::span<const std::string> caption, TTF_Font* font) {
  const Area& p = layout.page;
  if (layout.factor > 0) {  // each page pixel a sharp square, as in the window
    copy_scaled_to(canvas, screen, layout.factor, p.x, p.y);
  } else {
    fill_border_around(screen, p.x, p.y, p.width, p.height);
    // scale_smoothly is given bare pixel pointers, without SDL's clipping, so a page area reaching
    // outside the screen is not drawn.
    if (p.x >= 0 && p.y >= 0 && p.x + p.width <= screen->w && p.y + p.height <= screen->h) {
      lock(screen);
      // Row lengths are passed in pixels, hence each pitch divided by 4.
      scale_smoothly(static_cast<const std::uint32_t*>(canvas->pixels),
                     static_cast<std::size_t>(canvas->pitch) / 4, canvas->w, canvas->h,
                     row_of(screen, p.y) + p.x, static_cast<std::size_t>(screen->pitch) / 4,
                     p.width, p.height);
      unlock(screen);
    }
  }
  draw_caption(screen, layout, caption, font);
}

bool draw_screen_rgb(const IndexedPicture& picture, const ScreenLayout& layout,
                     std::span<const std::string> caption, std::vector<std::uint8_t>& rgb,
                     std::string& error) {
  // SDL_ttf counts its starts: this one is paired with the TTF_Quit below and leaves a viewer's
  // own start standing.
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; reinstall libsdl-ttf2.0-0";
    return false;
  }
  TTF_Font* font = TTF_OpenFont(label_font_path().c_str(), layout.text_size);
  // Copied at once, because later SDL calls may replace the message.
  const std::string font_error = font == nullptr ? TTF_GetError() : "";
  // With these masks a pixel is 0xRRGGBB, which the shifts by 16, 8 and 0 below take apart.
  SDL_Surface* screen = SDL_CreateRGBSurface(SDL_SWSURFACE, layout.width, layout.height, 32,
                                             0xff0000, 0xff00, 0xff, 0);
  SDL_Surface* page = SDL_CreateRGBSurface(SDL_SWSURFACE, screen_width, screen_height, 32,
                                           0xff0000, 0xff00, 0xff, 0);
  const bool drawn = font != nullptr && screen != nullptr && page != nullptr;
  if (font == nullptr) error = label_font_fault(font_error);
  else if (!drawn) error = std::string("cannot make the screen in memory: ") + SDL_GetError();
  if (drawn) {
    paint_picture(page, picture);
    draw_screen(page, screen, layout, caption, font);
    // Cleared only once everything is ready: on failure the caller's bytes stay as they were.
    rgb.clear();
    rgb.reserve(static_cast<std::size_t>(screen->w) * screen->h * 3);
    for (int y = 0; y < screen->h; ++y)
      for (const Uint32* p = row_of(screen, y); p != row_of(screen, y) + screen->w; ++p)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(*p >> 16), static_cast<std::uint8_t>(*p >> 8),
                               static_cast<std::uint8_t>(*p)});
  }
  // Reached on success and failure alike, so each piece is tested. The font must close before
  // TTF_Quit.
  if (page != nullptr) SDL_FreeSurface(page);
  if (screen != nullptr) SDL_FreeSurface(screen);
  if (font != nullptr) TTF_CloseFont(font);
  TTF_Quit();
  return drawn;
}
