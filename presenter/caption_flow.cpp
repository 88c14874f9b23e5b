// The caption's words laid out in its margin, line by line, and drawn there.
#include "presenter/caption_flow.h"

#include "presenter/surfaces.h"
#include "presenter/title.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace {

SDL_Color colour_of(std::uint32_t rgb) {
  return {static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 0};
}

int text_width(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  TTF_SizeUTF8(font, text.c_str(), &w, &h);
  return w;
}

// The number of bytes of `text` from `at` that make one UTF-8 character.
std::size_t character_length(const std::string& text, std::size_t at) {
  std::size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xc0) == 0x80) ++n;
  return n;
}

// The pieces a line may break between: the words, and the parts of a word after each
// hyphen ("census5-", "summary"); each says whether a space comes before it.
struct Piece {
  std::string text;
  bool spaced;
};

std::vector<Piece> pieces_of(const std::string& item) {
  std::vector<Piece> pieces;
  std::size_t at = 0;
  while (at <= item.size()) {
    std::size_t end = item.find(' ', at);
    if (end == std::string::npos) end = item.size();
    bool spaced = !pieces.empty();
    for (std::size_t start = at; start < end;) {
      std::size_t hyphen = item.find('-', start);
      const std::size_t stop = hyphen == std::string::npos || hyphen + 1 >= end ? end : hyphen + 1;
      pieces.push_back({item.substr(start, stop - start), spaced});
      spaced = false;
      start = stop;
    }
    at = end + 1;
  }
  return pieces;
}

// A caption line, and whether it starts an item (beside the page, a little space above).
struct CaptionLine {
  std::string text;
  bool starts_item;
};

// `item` onto `lines`, the last of which it may join after `joiner` where it fits
// there; otherwise on lines of its own, piece by piece, and letter by letter a piece
// that fits no line.
void flow_item(TTF_Font* font, const std::string& item, const std::string* joiner, int width,
               std::vector<CaptionLine>& lines) {
  if (joiner != nullptr && !lines.empty() &&
      text_width(font, lines.back().text + *joiner + item) <= width) {
    lines.back().text += *joiner + item;
    return;
  }
  const std::size_t first = lines.size();
  std::string line;
  const auto end_line = [&] {
    if (!line.empty()) lines.push_back({line, false});
    line.clear();
  };
  for (const Piece& piece : pieces_of(item)) {
    const std::string longer = line.empty() ? piece.text : line + (piece.spaced ? " " : "") + piece.text;
    if (text_width(font, longer) <= width) {
      line = longer;
      continue;
    }
    end_line();
    for (std::size_t c = 0; c < piece.text.size(); c += character_length(piece.text, c)) {
      const std::string letter = piece.text.substr(c, character_length(piece.text, c));
      if (!line.empty() && text_width(font, line + letter) > width) end_line();
      line += letter;
    }
  }
  end_line();
  if (lines.size() > first) lines[first].starts_item = true;
}

std::vector<CaptionLine> caption_lines(TTF_Font* font, std::span<const std::string> items,
                                       bool beside, int width) {
  static const std::string joiner(title_separator);
  std::vector<CaptionLine> lines;
  for (const std::string& item : items) flow_item(font, item, beside ? nullptr : &joiner, width, lines);
  return lines;
}

}  // namespace

void draw_caption(SDL_Surface* screen, const ScreenLayout& layout,
                  std::span<const std::string> caption, TTF_Font* font) {
  const Area& a = layout.caption;
  if (a.width <= 0 || a.height <= 0) return;
  fill_rect(screen, a.x, a.y, a.width, a.height, map_rgb(screen, border_rgb));
  if (caption.empty() || font == nullptr) return;
  const int pad = layout.text_size / 2;
  const std::vector<CaptionLine> lines = caption_lines(font, caption, layout.beside, a.width - 2 * pad);
  const int skip = TTF_FontLineSkip(font), gap = layout.beside ? skip / 3 : 0;
  const int block = static_cast<int>(lines.size()) * skip;
  int y = layout.beside ? a.y + pad : a.y + std::max(0, (a.height - block) / 2);
  // Never past the margin, into the page.
  SDL_Rect clip = {static_cast<Sint16>(a.x), static_cast<Sint16>(a.y), static_cast<Uint16>(a.width),
                   static_cast<Uint16>(a.height)};
  SDL_SetClipRect(screen, &clip);
  for (const CaptionLine& line : lines) {
    if (line.starts_item && &line != &lines.front()) y += gap;
    SDL_Surface* text = TTF_RenderUTF8_Shaded(font, line.text.c_str(), colour_of(caption_ink_rgb),
                                              colour_of(border_rgb));
    if (text != nullptr) {
      const int x = layout.beside ? a.x + pad : a.x + (a.width - text->w) / 2;
      SDL_Rect where = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
      SDL_BlitSurface(text, nullptr, screen, &where);
      SDL_FreeSurface(text);
    }
    y += skip;
  }
  SDL_SetClipRect(screen, nullptr);
}
