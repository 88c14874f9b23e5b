// Every labelled graph on N vertices as a thumbnail, the connected ones ringed in red.
// Built once per program: CENSUS_PROGRAM is its namespace, CENSUS_NAME its name, and
// CENSUS_N and CENSUS_LABELLED_REPORT set the vertex count and the report form.
#include "programs/census/engine.h"
#include "kit/kit.h"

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
constexpr int connected_ring_radius = 29;
constexpr int column_step = 80, wrap_limit = 750;
constexpr int row_step = 60, page_limit = 550;
constexpr int start_x = 30, start_y = 30;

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
  int x = cursor_x + column_step;
  if (x > wrap_limit) {
    cursor_y += row_step;
    x = start_x;
  }
  cursor_x = x;
  if (cursor_y > page_limit) {
    flip_screen();
    advance_wait();
    clear_screen(white);
    cursor_x = start_x;
    cursor_y = start_y;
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

}  // namespace

int census_run() {
  open_screen(CENSUS_NAME, ScreenText::none);
  choose_colours();
  clear_screen(white);
  graph = {};
  cursor_x = start_x;
  cursor_y = start_y;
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

// For a view of the search: the size of its graphs, and one graph's thumbnail as the
// sheet draws it, centred at (x, y).
int graph_vertices() { return N; }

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
