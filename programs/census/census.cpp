// Every labelled graph on N vertices as a thumbnail, the connected ones ringed in red.
// Built once per program: CENSUS_PROGRAM is its namespace, CENSUS_NAME its name, and
// CENSUS_N and CENSUS_LABELLED_REPORT set the vertex count and the report form.
#include "programs/census/engine.h"
#include "programs/census/sheet.h"
#include "kit/kit.h"
#include "programs/page_words.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace CENSUS_PROGRAM {
namespace {

constexpr int N = CENSUS_N;
constexpr bool labelled_report = CENSUS_LABELLED_REPORT != 0;

// 6.28318 falls short of 2π: with truncation it gives offsets such as vertex 2's -1.
constexpr double ring_angle = 6.28318;
constexpr double ring_radius = 20.0;
constexpr int vertex_radius = 2;
using census::connected_ring_radius;

census::Census<N> graph;       // the engine's tables and counters
int cursor_x = 0, cursor_y = 0;  // sheet cursor: centre of the current thumbnail
std::array<int, N> vertex_x{};   // pixel x of each vertex of the current thumbnail
std::array<int, N> vertex_y{};   // pixel y of each vertex of the current thumbnail
Colour white, black, red;

void draw_vertex_ring() {
  for (int i = 0; i < N; ++i) {
    const double a = i * ring_angle / N;
    vertex_x[i] = static_cast<int>(cursor_x + ring_radius * std::cos(a));
    vertex_y[i] = static_cast<int>(cursor_y - ring_radius * std::sin(a));  // y grows down
    draw_circle(vertex_x[i], vertex_y[i], vertex_radius, black);
  }
}

// The page breaks right after its 90th thumbnail, before the next ring is drawn.
void advance_census_cursor() {
  if (step_sheet_cursor(census::sheet, cursor_x, cursor_y)) {
    flip_screen();
    advance_wait();
    clear_screen(white);
  }
}

// One thumbnail per graph at the cursor: its ring of vertices, its edges, and the red
// ring when it is connected; then, on the sheet, the cursor moves on.
struct Sheet {
  bool moves_on = true;
  void begin(int) const { draw_vertex_ring(); }
  void edge(int u, int v) const {
    draw_line(vertex_x[u], vertex_y[u], vertex_x[v], vertex_y[v], black);
  }
  void examined(const census::Census<N>&, bool connected) const {
    if (connected) draw_circle(cursor_x, cursor_y, connected_ring_radius, red);
    if (moves_on) advance_census_cursor();
  }
};

void choose_colours() {
  white = map_colour(255, 255, 255);
  black = map_colour(0, 0, 0);
  red = map_colour(255, 0, 0);
}

// Flushed at once: the line has no line break and the program waits right after it.
// A report that does not reach standard output is said on stderr at once; false then.
bool write_report_line() {
  const int written = labelled_report
                          ? std::printf("N=%d  \nNumber of connected graphs: %d ", N,
                                        graph.connected_count)
                          : std::printf("%d ", graph.connected_count);
  if (written >= 0 && std::fflush(stdout) == 0) return true;
  std::fprintf(stderr, "%s: cannot write the report: %s\n", CENSUS_NAME, std::strerror(errno));
  return false;
}

// Counts the connected graphs among those examined, drawing nothing.
struct ConnectedCount {
  void begin(int) const {}
  void edge(int, int) const {}
  void examined(const census::Census<N>&, bool) const {}
};

// The connected graphs among subsets first - 1 to last - 1: the graphs numbered from 1.
int count_connected(int first, int last) {
  census::Census<N> c;
  build_edge_table(c);
  ConnectedCount counting;
  for (int j = first - 1; j < last; ++j) examine_graph(c, j, counting);
  return c.connected_count;
}

constexpr int graph_count = 1 << census::Census<N>::E;  // every subset of the edges
constexpr int per_page = thumbnails_per_page(census::sheet);
constexpr int sheets = sheets_for(per_page, graph_count);

void append_sheet_words(PageWords& words, int sheet) {
  PageWords set;
  append_words(set, "labelled graphs on ");
  append_count(set, N, "vertex", "vertices");
  const Share share = share_on_page(sheet, per_page, graph_count);
  append_share(words, {"graph", "graphs", set.text.data()}, share.first, share.last,
               graph_count);
  if (share.first <= share.last)
    append_how_many(words, count_connected(share.first, share.last),
                    share.last - share.first + 1, "connected", " and ringed in red");
}

}  // namespace

// Each sheet's graphs and how many of them are connected; then the last sheet once more,
// held while the count is printed.
PageWords page_words(int page) {
  PageWords words;
  if (page < sheets) {
    append_sheet_words(words, page);
  } else if (page == sheets) {
    append_words(words, "the last sheet again, ");
    append_sheet_words(words, sheets - 1);
    append_words(words,
                 ", held for one more key while the count of connected graphs, %s, is printed",
                 group_digits(count_connected(1, graph_count)).data());
  }
  return words;
}

int census_run() {
  open_screen(CENSUS_NAME, ScreenText::none);
  choose_colours();
  clear_screen(white);
  graph = {};
  cursor_x = census::sheet.start_x;
  cursor_y = census::sheet.start_y;
  build_edge_table(graph);
  Sheet sheet;
  take_census(graph, sheet);
  flip_screen();
  advance_wait();
  const bool reported = write_report_line();
  advance_wait();
  close_screen(ScreenText::none);
  return reported ? 0 : 1;
}

// For a view of the search: one graph's thumbnail as the sheet draws it, centred at
// (x, y).
void draw_graph_thumbnail(int x, int y, int j) {
  choose_colours();
  graph = {};
  build_edge_table(graph);
  cursor_x = x;
  cursor_y = y;
  Sheet one{.moves_on = false};
  examine_graph(graph, j, one);
}

}  // namespace CENSUS_PROGRAM
