// k6paths drawn: the sheet cursor that places one thumbnail per path, a path's
// thumbnail, and the program over the search of engine.h.
#pragma once
#include "programs/k6paths/engine.h"
#include "programs/page_words.h"
#include "programs/watcher.h"

namespace k6paths {

struct SheetCursor {
  int x = 0;  // centre of the next thumbnail
  int y = 0;
};

constexpr int first_column = 34;
constexpr int column_step = 63, wrap_limit = 750;  // 12 thumbnails a row: 34 to 727
constexpr int row_step = 68, page_limit = 550;     // 8 rows a page
// Later pages start one row step down, not at the first page's (34, 34).
constexpr SheetCursor first_page_start{first_column, 34};
constexpr SheetCursor later_page_start{first_column, 68};

// One column on, or the first column of the next row past the wrap limit. Once the
// cursor's row is past the page limit, turn_page() shows and clears the full page and
// the cursor goes to the next page's start.
template <typename TurnPage>
void advance_sheet_cursor(SheetCursor& cursor, TurnPage turn_page) {
  int next_x = cursor.x + column_step;
  if (next_x > wrap_limit) {
    cursor.y += row_step;
    next_x = first_column;
  }
  cursor.x = next_x;
  if (cursor.y > page_limit) {
    turn_page();
    cursor = later_page_start;
  }
}

// A path's thumbnail as the sheet draws it, centred at (x, y): route_stack[1..depth] of
// `found`, then the target; for a view of the search.
void draw_path_thumbnail_at(int x, int y, const PathSearch& found, int depth);

// The program: lists the paths as thumbnails, writes the count check, returns 0.
int run();
// Each page of a run in words, from 0; none past the last page.
PageWords page_words(int page);
// The view of its search.
Watcher watcher();

}  // namespace k6paths
