// Every path from vertex 0 to vertex 3 of the complete graph on six vertices, as thumbnails.
#include "programs/k6paths/k6paths.h"

#include "kit/kit.h"
#include "programs/page_words.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace k6paths {
namespace {

// The vertices sit on a hexagon of radius 29; vertex 0 on the right, then anticlockwise.
constexpr double full_turn = 6.283185307179586;
constexpr double layout_radius = 29.0;
constexpr int path_half_width = 1;

std::array<int, vertex_count> horizontal_offset{};  // vertex's column minus the centre's
std::array<int, vertex_count> vertical_offset{};    // centre's row minus the vertex's: upwards
PathSearch search;         // the route stack and the path counter
SheetCursor sheet_cursor;  // where the next thumbnail goes
Colour white, blue, red;

// Truncated, not rounded: 29·cos 60° = 14.5 gives 14, and 29·sin 180°'s tiny residue 0.
void lay_out_vertices() {
  for (int i = 0; i < vertex_count; ++i) {
    const double angle = i * full_turn / vertex_count;
    horizontal_offset[i] = static_cast<int>(layout_radius * std::cos(angle));
    vertical_offset[i] = static_cast<int>(layout_radius * std::sin(angle));
  }
}

int vertex_x(int v) { return sheet_cursor.x + horizontal_offset[v]; }
int vertex_y(int v) { return sheet_cursor.y - vertical_offset[v]; }  // y grows down

// Each edge is drawn once in each direction: the two rasterisations differ, and their
// union is what shows.
void draw_whole_graph() {
  for (int i = 0; i < vertex_count; ++i) {
    for (int j = 0; j < vertex_count; ++j) {
      if (j != i) draw_line(vertex_x(i), vertex_y(i), vertex_x(j), vertex_y(j), blue);
    }
  }
}

void draw_path_edge(int u, int v) {
  draw_thick_line(vertex_x(u), vertex_y(u), vertex_x(v), vertex_y(v), path_half_width, red);
}

// The path found at this depth is route_stack[1..depth], then the target; a path of
// one edge gets only the last segment.
void draw_path_thumbnail(const PathSearch& found, int depth) {
  draw_whole_graph();
  for (int k = 1; k < depth; ++k) draw_path_edge(found.route_stack[k], found.route_stack[k + 1]);
  draw_path_edge(found.route_stack[depth], target_vertex);
}

void turn_page() {
  flip_screen();
  advance_wait();
  clear_screen(white);
}

// The count, then the recurrence and e·(n − 2)! for n = 6, widened to double for
// printing. Flushed at once: no line break follows and the program waits right after.
// A report that does not reach standard output is said on stderr at once; false then.
bool write_count_check() {
  const bool written =
      std::printf("%d ", search.path_counter) >= 0 &&
      std::printf("  %d   %3.1f  ", count_selections(vertex_count),
                  static_cast<double>(e_times_inner_factorial(vertex_count))) >= 0;
  if (written && std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "k6paths: cannot write the report: %s\n", std::strerror(errno));
  return false;
}

void choose_colours() {
  white = map_colour(255, 255, 255);
  blue = map_colour(0, 0, 255);
  red = map_colour(255, 0, 0);
}

// The paths the program's search finds, counted on a search of its own.
int count_paths() {
  PathSearch counting;
  find_paths(counting, start_vertex, 0, [](const PathSearch&, int) {});
  return counting.path_counter;
}

// The paths (from 1) that the sheet cursor's course puts on the page; first > last when
// it puts none there.
Share paths_on_page(int page, int paths) {
  int first = 0, last = 0;
  SheetCursor cursor = first_page_start;
  int on = 0;
  for (int path = 1; path <= paths; ++path) {
    if (on == page) {
      if (first == 0) first = path;
      last = path;
    }
    advance_sheet_cursor(cursor, [&on] { ++on; });
  }
  return first == 0 ? Share{1, 0} : Share{first, last};
}

// The pages a run shows: the page after a full one is begun even with no path left.
int pages_for(int paths) {
  SheetCursor cursor = first_page_start;
  int pages = 1;
  for (int path = 1; path <= paths; ++path) advance_sheet_cursor(cursor, [&pages] { ++pages; });
  return pages;
}

}  // namespace

PageWords page_words(int page) {
  PageWords words;
  const int paths = count_paths();
  if (page >= pages_for(paths)) return words;
  std::array<char, 64> set{};
  std::snprintf(set.data(), set.size(), "paths from vertex %d to vertex %d", start_vertex,
                target_vertex);
  const Share share = paths_on_page(page, paths);
  append_share(words, {"path", "paths", set.data()}, share.first, share.last, paths);
  append_words(words,
               " of the complete graph on %d vertices, each in red over the whole graph in blue",
               vertex_count);
  return words;
}

void draw_path_thumbnail_at(int x, int y, const PathSearch& found, int depth) {
  choose_colours();
  lay_out_vertices();
  sheet_cursor = {x, y};
  draw_path_thumbnail(found, depth);
}

int run() {
  open_screen("k6paths", ScreenText::none);
  choose_colours();
  clear_screen(white);
  lay_out_vertices();
  search = {};
  sheet_cursor = first_page_start;
  find_paths(search, start_vertex, 0, [](const PathSearch& found, int depth) {
    draw_path_thumbnail(found, depth);
    advance_sheet_cursor(sheet_cursor, turn_page);
  });
  const bool reported = write_count_check();
  flip_screen();
  advance_wait();
  close_screen(ScreenText::none);
  return reported ? 0 : 1;
}

}  // namespace k6paths
