// The thumbnail sheet's cursor, for the programs whose every page starts at the same
// place: its course over a page, apart from the drawing, so that the pages' words and
// their tests follow the course the program draws on.
#pragma once

struct SheetLayout {
  int column_step, wrap_limit;  // a column on, until x would pass the wrap limit
  int row_step, page_limit;     // a row down, until y has passed the page limit
  int start_x, start_y;         // every page's first place
};

// The cursor moved on past one thumbnail: a column on, or the next row's first column
// past the wrap limit. Once its row is past the page limit the page is full: the cursor
// goes to the next page's start and the step says true.
constexpr bool step_sheet_cursor(const SheetLayout& layout, int& x, int& y) {
  int next_x = x + layout.column_step;
  if (next_x > layout.wrap_limit) {
    y += layout.row_step;
    next_x = layout.start_x;
  }
  x = next_x;
  if (y <= layout.page_limit) return false;
  x = layout.start_x;
  y = layout.start_y;
  return true;
}

// The thumbnails a page holds: the page breaks right after the last of them.
constexpr int thumbnails_per_page(const SheetLayout& layout) {
  int x = layout.start_x, y = layout.start_y, n = 1;
  while (!step_sheet_cursor(layout, x, y)) ++n;
  return n;
}
