// Where the census sheet puts its thumbnails, for the program and for the tests that
// find them on its pages.
#pragma once
#include "programs/sheet_cursor.h"

namespace census {

// Ten thumbnails a row, nine rows a page, centred from (30, 30) on.
constexpr SheetLayout sheet{.column_step = 80, .wrap_limit = 750, .row_step = 60,
                            .page_limit = 550, .start_x = 30, .start_y = 30};
constexpr int connected_ring_radius = 29;  // the red ring round a connected graph

}  // namespace census
