// One page for each table of counts: the sizes down the side, the listing's count where
// the page lists, the count had without listing, and for the graphs what a listing
// looks at. Black labels, blue rules, and a red rule under the last size listed; beside
// the grid's table, a picture of what its search keeps.
#include "programs/counts/counts.h"

#include "kit/kit.h"
#include "programs/counts/tables.h"
#include "programs/page_words.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace counts {
namespace {

constexpr int title_points = 25, table_points = 18, power_points = 12;
// Liberation Serif's figures are all half an em wide: a number's width is its digits'.
constexpr int digit_width = table_points / 2;
constexpr int heading_char_width = 8;  // about, for the headings' room
constexpr int left_margin = 30, column_gap = 28;
constexpr int title_y = 15, heading_y = 62, rule_y = 86, first_row_y = 90, row_step = 22;
constexpr int note_y = 540, note_step = 24;
constexpr int power_rise = 3;  // the exponent's top above the base's

// The grid's page shows what its search keeps: a 6 x 6 grid, its top three rows passed,
// a partial route over them in red and its frontier in blue. Of the route only where
// it crosses the frontier matters: the start's end at column 1, and a piece whose two
// ends at columns 3 and 4 must still be joined.
constexpr int picture_side = 6, picture_spacing = 40, picture_x = 480, picture_y = 110;
constexpr int frontier_after_row = 2;
struct GridPoint {
  int row, column;
};
constexpr std::array<GridPoint, 7> start_piece{
    {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {3, 1}}};
constexpr std::array<GridPoint, 6> paired_piece{{{3, 3}, {2, 3}, {1, 3}, {1, 4}, {2, 4}, {3, 4}}};
constexpr std::array<const char*, 4> picture_note{
    {"A partial route: the search keeps only", "where it crosses the blue frontier, which",
     "crossings are joined above it, and how", "many partial routes cross it alike."}};
constexpr int picture_note_y = 350;

struct Fonts {
  LabelFont title, table, power;
};

std::array<char, 200> label_buffer{};  // each label's text, copied just before it is drawn
Colour white, black, blue, red;

void draw_text(LabelFont font, const std::string& text, int x, int y) {
  std::snprintf(label_buffer.data(), label_buffer.size(), "%s", text.c_str());
  draw_label(font, label_buffer.data(), x, y);
}

// "2^190" as a power: the exponent smaller and raised.
void draw_power(const Fonts& f, const std::string& text, int x, int y) {
  const std::size_t caret = text.find('^');
  draw_text(f.table, text.substr(0, caret), x, y);
  draw_text(f.power, text.substr(caret + 1), x + digit_width * static_cast<int>(caret),
            y - power_rise);
}

struct Column {
  std::string heading;
  int x = 0, width = 0;  // its left edge and the room its widest entry or heading needs
};

// One row's entries: the size, the listing's count (empty past the page's listing),
// the count, and the graphs a listing looks at where the table has them.
std::array<std::string, 4> row_of(const CountTable& t, int size) {
  return {std::to_string(size), size <= t.page_listed ? std::to_string(t.list(size)) : "",
          decimal(t.count(size)), t.looked_at != nullptr ? t.looked_at_shown(size) : ""};
}

int picture_px(int column) { return picture_x + picture_spacing * column; }
int picture_py(int row) { return picture_y + picture_spacing * row; }

template <std::size_t n>
void draw_piece(const std::array<GridPoint, n>& piece) {
  for (std::size_t k = 1; k < n; ++k)
    draw_thick_line(picture_px(piece[k - 1].column), picture_py(piece[k - 1].row),
                    picture_px(piece[k].column), picture_py(piece[k].row), 1, red);
}

void draw_frontier_picture(const Fonts& f) {
  const int far = picture_spacing * (picture_side - 1);
  for (int i = 0; i < picture_side; ++i) {
    draw_line(picture_px(0), picture_py(i), picture_px(0) + far, picture_py(i), black);
    draw_line(picture_px(i), picture_py(0), picture_px(i), picture_py(0) + far, black);
  }
  const int frontier_y = picture_py(frontier_after_row) + picture_spacing / 2;
  draw_line(picture_px(0) - 15, frontier_y, picture_px(0) + far + 15, frontier_y, blue);
  draw_piece(start_piece);  // over the frontier, which it crosses
  draw_piece(paired_piece);
  fill_disc(picture_px(0), picture_py(0), 4, red);  // the start
  draw_circle(picture_px(picture_side - 1), picture_py(picture_side - 1), 4, red);  // the target
  for (std::size_t i = 0; i < picture_note.size(); ++i)
    draw_text(f.table, picture_note[i], picture_px(0) - 80,
              picture_note_y + note_step * static_cast<int>(i));
}

void draw_table_page(const CountTable& t, const Fonts& f) {
  const int rows = t.page_last - t.first + 1;
  std::array<std::array<std::string, 4>, 24> entries{};
  for (int k = 0; k < rows; ++k) entries[k] = row_of(t, t.first + k);
  std::array<Column, 4> columns{{{t.size_name}, {"listed"}, {t.counted}, {t.looked_at_column}}};
  int x = left_margin;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    Column& column = columns[c];
    column.width = heading_char_width * static_cast<int>(column.heading.size());
    for (int k = 0; k < rows; ++k)
      column.width = std::max(column.width, digit_width * static_cast<int>(entries[k][c].size()));
    column.x = x;
    x += column.width + column_gap;
  }
  draw_text(f.title, t.title, left_margin, title_y);
  for (const Column& column : columns) draw_text(f.table, column.heading, column.x, heading_y);
  draw_line(left_margin, rule_y, x - column_gap, rule_y, blue);
  for (int k = 0; k < rows; ++k) {
    const int y = first_row_y + k * row_step;
    for (std::size_t c = 0; c < 3; ++c) {  // the numbers, to the right of their column
      const std::string& e = entries[k][c];
      draw_text(f.table, e, columns[c].x + columns[c].width - digit_width * int(e.size()), y);
    }
    if (!entries[k][3].empty()) draw_power(f, entries[k][3], columns[3].x, y);
  }
  // Under the last size listed, the listing's column ends: the counts go on.
  const int listing_end_y = first_row_y + (t.page_listed - t.first + 1) * row_step;
  draw_line(left_margin, listing_end_y, columns[1].x + columns[1].width, listing_end_y, red);
  for (std::size_t i = 0; i < t.page_note.size(); ++i)
    draw_text(f.table, t.page_note[i], left_margin, note_y + note_step * static_cast<int>(i));
  if (std::string_view(t.word) == "grid") draw_frontier_picture(f);
}

}  // namespace

// A table's page: what it counts, for which sizes, how, and how far it lists.
PageWords page_words(int page) {
  PageWords words;
  const auto tables = count_tables();
  if (page < 0 || page >= static_cast<int>(tables.size())) return words;
  const CountTable& t = tables[static_cast<std::size_t>(page)];
  append_words(words, "%s, %s = %d to %d: counted %s, and listed to %s = %d", t.title,
               t.size_name, t.first, t.page_last, t.counted_by, t.size_name, t.page_listed);
  return words;
}

int run() {
  open_screen("counts", ScreenText::labels);
  white = map_colour(255, 255, 255);
  black = map_colour(0, 0, 0);
  blue = map_colour(0, 0, 255);
  red = map_colour(255, 0, 0);
  const Fonts fonts{open_label_font(title_points), open_label_font(table_points),
                    open_label_font(power_points)};
  for (const CountTable& t : count_tables()) {
    clear_screen(white);
    draw_table_page(t, fonts);
    flip_screen();
    advance_wait();
  }
  close_label_font(fonts.power);
  close_label_font(fonts.table);
  close_label_font(fonts.title);
  close_screen(ScreenText::labels);
  return 0;
}

}  // namespace counts
