// Every self-avoiding route across a 5 × 5 grid graph that starts with a step right.
#include "programs/gridroutes/gridroutes.h"
#include "kit/kit.h"
#include "programs/page_words.h"
#include "programs/sheet_cursor.h"

#include <array>
#include <cstdio>

namespace gridroutes {
namespace {

constexpr int label_points = 20;
constexpr int title_x = 200, title_y = 500;
constexpr int vertex_radius = 2;

// The full-size grid: vertex 0 at (210, 200), neighbours 40 pixels apart.
constexpr int full_origin_x = 210, full_origin_y = 200;
constexpr int full_spacing = 40;
// A vertex label's top left corner lies this far left of and above its vertex.
constexpr int label_offset_x = 10, label_offset_y = 23;

// The thumbnail sheet: a 36-pixel grid every 45 pixels, 17 across and 13 down.
constexpr int thumbnail_spacing = 9;
constexpr int route_half_width = 1;
constexpr SheetLayout sheet{.column_step = 45, .wrap_limit = 750, .row_step = 45,
                            .page_limit = 550, .start_x = 9, .start_y = 9};

constexpr int summary_x = 450, summary_y = 540, summary_second_y = 560;

Grid grid;                               // adjacency lists, route stack, route counter
std::array<int, vertex_count> row{};     // row of each vertex, 0 at the top
std::array<int, vertex_count> column{};  // column of each vertex, 0 at the left
// Pixel of vertex 0: the full-size grid's first, then the sheet cursor, the top left
// corner of the next thumbnail.
int origin_x = 0, origin_y = 0;
std::array<char, 200> label_buffer{};  // each label's text, formatted just before it is drawn
LabelFont label_font = nullptr;
Colour white, black, red;

int pixel_x(int v, int spacing) { return origin_x + spacing * column[v]; }
int pixel_y(int v, int spacing) { return origin_y + spacing * row[v]; }

void draw_title() {
  std::snprintf(label_buffer.data(), label_buffer.size(), "ALL THE ROUTES FROM %d TO %d",
                start_vertex, target_vertex);
  draw_label(label_font, label_buffer.data(), title_x, title_y);
}

void place_vertices() {
  for (int i = 0; i < vertex_count; ++i) {
    row[i] = i / grid_side;
    column[i] = i % grid_side;
  }
}

void draw_vertex_marks() {
  for (int i = 0; i < vertex_count; ++i)
    draw_circle(pixel_x(i, full_spacing), pixel_y(i, full_spacing), vertex_radius, black);
}

// From every vertex to each neighbour in slot order, so every edge is drawn from both
// ends: the two lines of an edge need not cover the same pixels.
void draw_edges(int spacing) {
  for (int i = 0; i < vertex_count; ++i) {
    for (int k = 0; k < grid.degree[i]; ++k) {
      const int w = grid.adjacency[i][k];
      draw_line(pixel_x(i, spacing), pixel_y(i, spacing), pixel_x(w, spacing),
                pixel_y(w, spacing), black);
    }
  }
}

// The number and a blank.
void draw_vertex_labels() {
  for (int k = 0; k < vertex_count; ++k) {
    std::snprintf(label_buffer.data(), label_buffer.size(), "%d ", k);
    draw_label(label_font, label_buffer.data(), pixel_x(k, full_spacing) - label_offset_x,
               pixel_y(k, full_spacing) - label_offset_y);
  }
}

void turn_page() {
  flip_screen();
  advance_wait();
  clear_screen(white);
}

// 79 lines: vertex 0's degree is 1 during the search, so the edge 0-5 is drawn from
// vertex 5's side only.
void draw_grid_thumbnail() { draw_edges(thumbnail_spacing); }

void draw_route_step(int from, int to) {
  draw_thick_line(pixel_x(from, thumbnail_spacing), pixel_y(from, thumbnail_spacing),
                  pixel_x(to, thumbnail_spacing), pixel_y(to, thumbnail_spacing),
                  route_half_width, red);
}

// The page breaks right after its 221st thumbnail, so every page starts at (9, 9) and
// the last, never full, is shown only by the summary's flip.
void advance_sheet_cursor() {
  if (step_sheet_cursor(sheet, origin_x, origin_y)) turn_page();
}

constexpr int routes_per_page = thumbnails_per_page(sheet);

// The route is route_stack[1], …, route_stack[depth] and then the target.
void draw_route_at_origin(int depth) {
  draw_grid_thumbnail();
  for (int k = 1; k < depth; ++k) draw_route_step(grid.route_stack[k], grid.route_stack[k + 1]);
  draw_route_step(grid.route_stack[depth], target_vertex);
}

void draw_route_thumbnail(int depth) {
  draw_route_at_origin(depth);
  advance_sheet_cursor();
}

void choose_colours() {
  white = map_colour(255, 255, 255);
  black = map_colour(0, 0, 0);
  red = map_colour(255, 0, 0);
}

// The routes that start downward are the mirror images of these across the diagonal:
// as many again.
void draw_summary() {
  std::snprintf(label_buffer.data(), label_buffer.size(),
                "%d routes from %d to %d starting by %d %d", grid.route_count, start_vertex,
                target_vertex, start_vertex, start_vertex + 1);
  draw_label(label_font, label_buffer.data(), summary_x, summary_y);
  std::snprintf(label_buffer.data(), label_buffer.size(), "or %d routes from %d to %d",
                2 * grid.route_count, start_vertex, target_vertex);
  draw_label(label_font, label_buffer.data(), summary_x, summary_second_y);
}

// The routes the program's search finds, counted on a grid of its own, once: every
// page's words need the count, and an export asks for each page's words twice (the
// index and present.html), where the search would be most of the export's time.
int count_routes() {
  static const int routes = [] {
    Grid counting;
    build_adjacency(counting);
    follow_first_step_only(counting);
    find_routes(counting, start_vertex, 0, [](int) {});
    return counting.route_count;
  }();
  return routes;
}

void append_grid_words(PageWords& words) {
  append_words(words, "the %d by %d grid graph, its ", grid_side, grid_side);
  append_count(words, vertex_count, "vertex", "vertices");
  append_words(words,
               " numbered %d to %d row by row from the top left, under the title all the"
               " routes from %d to %d",
               0, vertex_count - 1, start_vertex, target_vertex);
}

}  // namespace

// The numbered grid, then the route pages, the last with the count below its routes.
PageWords page_words(int page) {
  PageWords words;
  const int routes = count_routes();
  const int route_pages = sheets_for(routes_per_page, routes);
  if (page == 0) {
    append_grid_words(words);
  } else if (page <= route_pages) {
    const Share share = share_on_page(page - 1, routes_per_page, routes);
    append_share(words, {"route", "routes", "routes that start to the right"}, share.first,
                 share.last, routes);
    if (page == route_pages)
      append_words(words,
                   ", then the count: %s routes from %d to %d that start to the right, or %s in"
                   " all",
                   group_digits(routes).data(), start_vertex, target_vertex,
                   group_digits(2 * routes).data());
  }
  return words;
}

void draw_full_grid(LabelFont font) {
  choose_colours();
  label_font = font;
  grid = {};
  origin_x = full_origin_x;
  origin_y = full_origin_y;
  place_vertices();
  draw_vertex_marks();
  build_adjacency(grid);
  draw_edges(full_spacing);
  draw_vertex_labels();
}

int full_grid_x(int v) { return full_origin_x + full_spacing * (v % grid_side); }
int full_grid_y(int v) { return full_origin_y + full_spacing * (v / grid_side); }

void draw_route_thumbnail_at(int x, int y, const Grid& search, int depth) {
  choose_colours();
  place_vertices();
  grid = search;
  build_adjacency(grid);
  follow_first_step_only(grid);
  origin_x = x;
  origin_y = y;
  draw_route_at_origin(depth);
}

int run() {
  open_screen("gridroutes", ScreenText::labels);
  choose_colours();
  clear_screen(white);
  label_font = open_label_font(label_points);
  draw_title();
  draw_full_grid(label_font);
  turn_page();

  origin_x = sheet.start_x;
  origin_y = sheet.start_y;
  follow_first_step_only(grid);
  find_routes(grid, start_vertex, 0, draw_route_thumbnail);

  draw_summary();
  flip_screen();
  advance_wait();
  close_label_font(label_font);
  close_screen(ScreenText::labels);
  return 0;
}

}  // namespace gridroutes
