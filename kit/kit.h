// The drawing kit: the display context and the raster routines every program draws with.
#pragma once
#include <cstdint>

using Colour = std::uint32_t;  // a pixel value from map_colour, written unchanged
struct _TTF_Font;              // SDL_ttf's font; programs only pass it back to the kit
using LabelFont = _TTF_Font*;

constexpr int screen_width = 800;
constexpr int screen_height = 600;

// Display context. `program` names the program in error messages and is its window's
// title; a failure to start the display, open the font or render a label prints one
// line on stderr and exits 1. SIGINT, SIGTERM and SIGHUP end a program in a window at
// once, by the signal's default action. `text` says whether labels are drawn: SDL_ttf
// is started by open_screen and ended by close_screen for those programs only.
enum class ScreenText { none, labels };
void open_screen(const char* program, ScreenText text);
Colour map_colour(int r, int g, int b);
void clear_screen(Colour colour);
void flip_screen();
void advance_wait();  // until a key press or a request to close the window
LabelFont open_label_font(int point_size);  // the label font, kit/font_file.h
void draw_label(LabelFont font, const char* text, int x, int y);  // black, top left at (x, y)
void close_label_font(LabelFont font);
void close_screen(ScreenText text);

// Raster routines. The unclipped ones take points on the Screen only; the others
// skip, pixel by pixel, whatever falls off it.
Colour get_pixel(int x, int y);
// The two lines set different pixels for the same ends. The plain one steps one pixel
// per major step (8-connected); the clipped one walks a 4-connected staircase, one axis
// at a time, so a diagonal step also sets the corner pixel on its way.
void draw_line(int x1, int y1, int x2, int y2, Colour colour);
void draw_line_clipped(int x1, int y1, int x2, int y2, Colour colour);
void draw_circle(int cx, int cy, int r, Colour colour);
void fill_disc(int cx, int cy, int r, Colour colour);
// A band about 2w + 1 pixels wide, `w` its half-width: the segment, then strokes of
// length w to either side of it, drawn with draw_line (plain: both ends at least w + 1
// pixels inside the Screen) or draw_line_clipped.
void draw_thick_line(int x1, int y1, int x2, int y2, int w, Colour colour);
void draw_thick_line_clipped(int x1, int y1, int x2, int y2, int w, Colour colour);
