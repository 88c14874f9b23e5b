// What the census programs offer beside their run: one graph's thumbnail as the sheet
// draws it, centred at (x, y), for a view of the search.
#pragma once

#define GRAPHSHEETS_CENSUS_FACE(ns)                   \
  namespace ns {                                      \
  void draw_graph_thumbnail(int x, int y, int graph); \
  }
GRAPHSHEETS_CENSUS_FACE(census3)
GRAPHSHEETS_CENSUS_FACE(census4)
GRAPHSHEETS_CENSUS_FACE(census5)
GRAPHSHEETS_CENSUS_FACE(census5_summary)
#undef GRAPHSHEETS_CENSUS_FACE
