// One page for each table of counts: the sizes down the side, the listing's count where
// the page lists, the count had without listing, and for the graphs what a listing
// looks at. Black labels, blue rules, and a red rule under the last size listed; beside
// the grid's table and the paths', a picture of what the count rests on.
#include "programs/counts/counts.h"

#include "kit/kit.h"
#include "programs/counts/tables.h"
#include "programs/page_words.h"

#include <algorithm>
#include <array>
#include <string>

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

// The paths' page shows one path of the complete graph on five vertices, its inner
// vertices an ordered choice from the three others.
struct Point {
  int x, y;
};
constexpr std::array<Point, 5> pentagon{{{600, 110}, {705, 186}, {665, 309}, {535, 309}, {495, 186}}};
constexpr std::array<int, 4> path_shown{3, 0, 1, 2};  // from vertex 3 to vertex 2, over 0 and 1
constexpr std::array<const char*, 4> path_note{
    {"A path between two vertices: an ordered choice", "of the m = n - 2 others, none, or a first of",
     "the m and then a path on from it over the", "m - 1 left: a(m) = m a(m - 1) + 1."}};
constexpr int path_note_x = 420;

struct Fonts {
  LabelFont title, table, power;
};

Colour white, black, blue, red;

void draw_text(LabelFont font, const std::string& text, int x, int y) {
  draw_label(font, text.c_str(), x, y);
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

// A picture's four lines of words under it, from x.
void draw_note(const Fonts& f, const std::array<const char*, 4>& lines, int x) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    draw_text(f.table, lines[i], x, picture_note_y + note_step * static_cast<int>(i));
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
  draw_note(f, picture_note, picture_px(0) - 80);
}

void draw_path_picture(const Fonts& f) {
  for (std::size_t i = 0; i < pentagon.size(); ++i)
    for (std::size_t j = i + 1; j < pentagon.size(); ++j)
      draw_line(pentagon[i].x, pentagon[i].y, pentagon[j].x, pentagon[j].y, blue);
  for (std::size_t k = 1; k < path_shown.size(); ++k) {
    const Point a = pentagon[path_shown[k - 1]], b = pentagon[path_shown[k]];
    draw_thick_line(a.x, a.y, b.x, b.y, 1, red);
  }
  for (const int end : {path_shown.front(), path_shown.back()})
    fill_disc(pentagon[end].x, pentagon[end].y, 4, red);
  draw_note(f, path_note, path_note_x);
}

// Beside the table, the picture its row names.
void draw_picture_for(const CountTable& t, const Fonts& f) {
  switch (t.picture) {
    case CountPicture::frontier:
      draw_frontier_picture(f);
      break;
    case CountPicture::path:
      draw_path_picture(f);
      break;
    case CountPicture::none:
      break;
  }
}

constexpr int most_rows = 24;  // sizes a page has room for
using Entries = std::array<std::array<std::string, 4>, most_rows>;
using Columns = std::array<Column, 4>;

// Side by side, each as wide as its widest entry or its heading; the graphs' column
// takes no room on a page without it.
Columns lay_out_columns(const CountTable& t, const Entries& entries, int rows) {
  Columns columns{{{t.size_name}, {"listed"}, {t.counted}, {t.looked_at_column}}};
  int x = left_margin;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    Column& column = columns[c];
    column.x = x;
    column.width = heading_char_width * static_cast<int>(column.heading.size());
    for (int k = 0; k < rows; ++k)
      column.width = std::max(column.width, digit_width * static_cast<int>(entries[k][c].size()));
    if (column.width > 0) x += column.width + column_gap;
  }
  return columns;
}

// The numbers to the right of their columns; the graphs a listing looks at as powers.
void draw_rows(const Fonts& f, const Entries& entries, int rows, const Columns& columns) {
  for (int k = 0; k < rows; ++k) {
    const int y = first_row_y + k * row_step;
    for (std::size_t c = 0; c < 3; ++c) {
      const std::string& e = entries[k][c];
      const int width = digit_width * static_cast<int>(e.size());
      draw_text(f.table, e, columns[c].x + columns[c].width - width, y);
    }
    if (!entries[k][3].empty()) draw_power(f, entries[k][3], columns[3].x, y);
  }
}

void draw_table_page(const CountTable& t, const Fonts& f) {
  const int rows = std::min(t.page_last - t.first + 1, most_rows);
  Entries entries{};
  for (int k = 0; k < rows; ++k) entries[k] = row_of(t, t.first + k);
  const Columns columns = lay_out_columns(t, entries, rows);
  draw_text(f.title, t.title, left_margin, title_y);
  int right = left_margin;
  for (const Column& column : columns) {
    draw_text(f.table, column.heading, column.x, heading_y);
    if (column.width > 0) right = std::max(right, column.x + column.width);
  }
  draw_line(left_margin, rule_y, right, rule_y, blue);
  draw_rows(f, entries, rows, columns);
  // Under the last size listed, the listing's column ends: the counts go on.
  const int listing_end_y = first_row_y + (t.page_listed - t.first + 1) * row_step;
  draw_line(left_margin, listing_end_y, columns[1].x + columns[1].width, listing_end_y, red);
  for (std::size_t i = 0; i < t.page_note.size(); ++i)
    draw_text(f.table, t.page_note[i], left_margin, note_y + note_step * static_cast<int>(i));
  draw_picture_for(t, f);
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
