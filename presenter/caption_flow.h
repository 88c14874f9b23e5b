// The caption's words in full screen's margin. Beside the page each item starts a line;
// below it they follow one another with the title's separator between them; an item
// too long for its line goes on by words (by letters, a word longer than the line).
#pragma once
#include "presenter/full_screen.h"

#include <span>
#include <string>

struct SDL_Surface;
struct _TTF_Font;

// Only the caption's margin, drawn again: the caption shown, changed, or taken away.
void draw_caption(SDL_Surface* screen, const ScreenLayout& layout,
                  std::span<const std::string> caption, _TTF_Font* font);
