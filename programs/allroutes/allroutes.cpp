// Every route from the top to the bottom vertex of a six-vertex graph, one thumbnail each.
#include "programs/allroutes/allroutes.h"
#include "kit/kit.h"
#include "programs/page_words.h"

#include <array>
#include <cstdio>

namespace allroutes {
namespace {

constexpr int scale = 39;  // pixels per graph unit
// Float steps, as the vertex positions are: the sums are truncated toward zero, which
// for these whole numbers changes nothing.
constexpr float column_step = 117.0f;
constexpr float row_step = 195.0f;
constexpr int wrap_limit = 700;  // a thumbnail further right starts the next row
constexpr int first_column_x = 78;
constexpr int route_half_width = 3;
constexpr int title_points = 25;
constexpr int label_points = 20;  // the vertex numbers and the closing line
// A vertex number sits this far up and to the left of its vertex.
constexpr int label_offset_x = 10;
constexpr int label_offset_y = 23;

std::array<float, vertex_count> vertex_x{};  // graph units, growing to the right
std::array<float, vertex_count> vertex_y{};  // graph units, growing upward
SheetCursor sheet_cursor{};            // where the next thumbnail goes
std::array<char, 200> label_buffer{};  // the text of the label being drawn
Colour white, black, red;
LabelFont title_font, label_font;

void write_title() {
  std::snprintf(label_buffer.data(), label_buffer.size(), "ALL ROUTES ");
  draw_label(title_font, label_buffer.data(), 300, 470);
}

void fill_vertex_positions() {
  vertex_x = layout_x;
  vertex_y = layout_y;
}

// Up and to the left of each vertex of the first thumbnail, clear of its lines.
void write_vertex_labels() {
  for (int i = 0; i < vertex_count; ++i) {
    std::snprintf(label_buffer.data(), label_buffer.size(), "%d", i);
    const int x = static_cast<int>(sheet_cursor.x + scale * vertex_x[i] - label_offset_x);
    const int y = static_cast<int>(sheet_cursor.y - scale * vertex_y[i] - label_offset_y);
    draw_label(label_font, label_buffer.data(), x, y);
  }
}

}  // namespace

// Six thumbnails a row, at x = 78 to 663; no page limit, since 13 fit in three rows.
SheetCursor next_sheet_cursor(SheetCursor cursor) {
  int x = static_cast<int>(cursor.x + column_step);
  if (x > wrap_limit) {
    cursor.y = static_cast<int>(cursor.y + row_step);
    x = first_column_x;
  }
  cursor.x = x;
  return cursor;
}

namespace {

// Vertex v in the thumbnail at the sheet cursor, y turned downward; float, truncated.
int pixel_x(int v) { return static_cast<int>(sheet_cursor.x + scale * vertex_x[v]); }
int pixel_y(int v) { return static_cast<int>(sheet_cursor.y - scale * vertex_y[v]); }

// Each edge from both of its ends, as the rows list them: 18 lines.
void draw_graph() {
  for (int u = 0; u < vertex_count; ++u) {
    for (int i = 0; i < degree[u]; ++i) {
      const int w = neighbours[u][i];
      draw_line(pixel_x(u), pixel_y(u), pixel_x(w), pixel_y(w), black);
    }
  }
}

void draw_route_segment(int from, int to) {
  draw_thick_line(pixel_x(from), pixel_y(from), pixel_x(to), pixel_y(to), route_half_width,
                  red);
}

// Every segment runs towards the target: the direction decides pixels at its ends.
void draw_route(const RouteStack& route, int depth) {
  for (int k = 1; k < depth; ++k) draw_route_segment(route[k], route[k + 1]);
  draw_route_segment(route[depth], target_vertex);
}

// Flipped at once: the sheet fills one thumbnail at a time, with no wait between them.
void draw_route_thumbnail(const RouteStack& route, int depth) {
  draw_graph();
  draw_route(route, depth);
  flip_screen();
  sheet_cursor = next_sheet_cursor(sheet_cursor);
}

void write_closing_line() {
  std::snprintf(label_buffer.data(), label_buffer.size(), "GOING FROM %d TO %d",
                source_vertex, target_vertex);
  draw_label(label_font, label_buffer.data(), 300, 500);
}

void choose_colours() {
  white = map_colour(255, 255, 255);
  black = map_colour(0, 0, 0);
  red = map_colour(255, 0, 0);
}

}  // namespace

void draw_route_thumbnail_at(int x, int y, const RouteStack& route, int depth) {
  choose_colours();
  fill_vertex_positions();
  fill_neighbour_tables();
  sheet_cursor = {x, y};
  draw_graph();
  draw_route(route, depth);
}

int run() {
  open_screen("allroutes", ScreenText::labels);
  choose_colours();
  clear_screen(white);
  title_font = open_label_font(title_points);
  write_title();
  fill_vertex_positions();
  sheet_cursor = first_sheet_cursor;
  label_font = open_label_font(label_points);
  write_vertex_labels();
  fill_neighbour_tables();
  find_routes(source_vertex, 0, draw_route_thumbnail);
  write_closing_line();
  flip_screen();
  advance_wait();  // a key press or a request to close the window, alike
  close_label_font(title_font);
  close_label_font(label_font);
  close_screen(ScreenText::labels);
  return 0;
}

namespace {

// Thumbnails in a row: the sheet cursor's steps before it wraps.
int routes_per_row() {
  SheetCursor cursor = first_sheet_cursor;
  int n = 1;
  for (; next_sheet_cursor(cursor).y == cursor.y; ++n) cursor = next_sheet_cursor(cursor);
  return n;
}

int edge_count() {
  int ends = 0;
  for (int d : degrees) ends += d;
  return ends / 2;
}

}  // namespace

// One sheet, never turned: every route at once.
PageWords page_words(int page) {
  PageWords words;
  if (page != 0) return words;
  const int routes = count_routes();
  std::array<char, 80> set{};
  std::snprintf(set.data(), set.size(), "routes from the top vertex %d to the bottom vertex %d",
                source_vertex, target_vertex);
  append_share(words, {"route", "routes", set.data()}, 1, routes, routes);
  append_words(words,
               " of a graph of %d vertices and %d edges, each in red on its own copy of the"
               " graph, %d to a row, the first with its vertices numbered",
               vertex_count, edge_count(), routes_per_row());
  return words;
}

}  // namespace allroutes
