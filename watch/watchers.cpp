// Each program's search recorded through the watch its search takes, and each step
// drawn large in the program's own colours, beside the sheet's own thumbnails.
#include "watch/watchers.h"

#include "programs/allroutes/allroutes.h"
#include "programs/census/engine.h"
#include "programs/gridroutes/gridroutes.h"
#include "programs/k6paths/k6paths.h"
#include "programs/treepath/treepath.h"

#include <bit>
#include <utility>
#include <cmath>
#include <vector>

// What each census program offers its view: the size of its graphs, and one graph's
// thumbnail as its sheet draws it, centred at (x, y). The other folders' programs
// offer theirs in their headers.
#define GRAPHSHEETS_FACE_census(ns)                   \
  namespace ns {                                      \
  int graph_vertices();                               \
  void draw_graph_thumbnail(int x, int y, int graph); \
  }
#define GRAPHSHEETS_FACE_k6paths(ns)
#define GRAPHSHEETS_FACE_gridroutes(ns)
#define GRAPHSHEETS_FACE_allroutes(ns)
#define GRAPHSHEETS_FACE_treepath(ns)
#define GRAPHSHEETS_FACE_counts(ns)
#define GRAPHSHEETS_PROGRAM(name, folder, ns, ...) GRAPHSHEETS_FACE_##folder(ns)
#include "programs/registry.def"
#undef GRAPHSHEETS_PROGRAM

namespace {

// The search's calls as steps: each with what led up to it since the step before.
struct PathLog {
  Recording& r;
  int target;
  std::vector<int> chain{};  // the step that entered the vertex at each depth
  std::uint32_t refused = 0;
  int backs = 0;
};

struct PathRecorder {
  PathLog* log;
  void enter(int v, int depth) const {
    Recording& r = log->r;
    Step s;
    s.vertex = static_cast<std::uint8_t>(v);
    s.depth = static_cast<std::uint8_t>(depth);
    s.parent = depth > 0 ? log->chain[depth - 1] : -1;
    s.from = depth > 0 ? r.steps[s.parent].vertex : s.vertex;
    s.marks = log->refused;
    s.backs = static_cast<std::uint8_t>(log->backs);
    s.find = v == log->target;
    s.found = (r.steps.empty() ? 0 : r.steps.back().found) + (s.find ? 1 : 0);
    if (s.find) r.finds.push_back(static_cast<int>(r.steps.size()));
    log->chain.resize(depth + 1);
    log->chain[depth] = static_cast<int>(r.steps.size());
    r.steps.push_back(s);
    log->refused = 0;
    log->backs = 0;
  }
  void refuse(int, int w) const { log->refused |= bit(w); }
  void back(int) const {
    log->backs += 1;
    log->refused = 0;  // refusals at a vertex given up say nothing of the next one
  }
};

void record_gridroutes(Recording& r) {
  PathLog log{r, gridroutes::target_vertex};
  gridroutes::Grid grid{};
  build_adjacency(grid);
  follow_first_step_only(grid);
  find_routes(grid, gridroutes::start_vertex, 0, [](int) {}, PathRecorder{&log});
}

void record_k6paths(Recording& r) {
  PathLog log{r, k6paths::target_vertex};
  k6paths::PathSearch search{};
  find_paths(search, k6paths::start_vertex, 0, [](const k6paths::PathSearch&, int) {},
             PathRecorder{&log});
}

void record_allroutes(Recording& r) {
  PathLog log{r, allroutes::target_vertex};
  const StepCalls calls{
      &log,
      [](void* c, int v, int depth) { PathRecorder{static_cast<PathLog*>(c)}.enter(v, depth); },
      [](void* c, int at, int w) { PathRecorder{static_cast<PathLog*>(c)}.refuse(at, w); },
      [](void* c, int v) { PathRecorder{static_cast<PathLog*>(c)}.back(v); }};
  allroutes::fill_neighbour_tables();
  allroutes::find_routes_watched(allroutes::source_vertex, 0,
                                 [](const allroutes::RouteStack&, int) {}, calls);
}

// One step per graph, with what the marking from vertex 0 reached.
template <int N>
struct CensusRecorder {
  Recording& r;
  void begin(int) const {}
  void edge(int, int) const {}
  void examined(const census::Census<N>& c, bool connected) const {
    Step s;
    for (int v = 0; v < N; ++v)
      if (c.visited[v] == 1) s.marks |= bit(v);
    s.find = connected;
    s.found = c.connected_count;
    if (connected) r.finds.push_back(static_cast<int>(r.steps.size()));
    r.steps.push_back(s);
  }
};

template <int N>
void record_census(Recording& r) {
  census::Census<N> c{};
  build_edge_table(c);
  CensusRecorder<N> recorder{r};
  take_census(c, recorder);
}

// A step per climb on either chain, then per vertex found on both.
struct TreeLog {
  Recording& r;
  int chain = 1;
  std::uint32_t chains[2] = {0, 0};
  std::uint32_t shared = 0;
  void push(Step s) {
    s.marks = chains[0];
    s.second_marks = chains[1];
    s.shared_marks = shared;
    r.steps.push_back(s);
  }
};

struct TreeRecorder {
  TreeLog* log;
  void climb(int from, int to) const {
    log->chains[log->chain - 1] |= bit(from) | bit(to);
    log->push({.vertex = static_cast<std::uint8_t>(to), .from = static_cast<std::uint8_t>(from),
               .depth = static_cast<std::uint8_t>(log->chain)});
  }
  void share(int v) const {
    log->shared |= bit(v);
    log->push({.vertex = static_cast<std::uint8_t>(v), .depth = 0});
  }
};

// The last vertex found on both chains is where they meet: the path is then known,
// its vertices those of one chain only and the meeting vertex.
void record_treepath(Recording& r) {
  using namespace treepath;
  VertexTable child_count{}, parent{};
  ChildRows children{};
  fill_child_lists(child_count, children);
  build_parent_table(child_count, children, parent);
  TreeLog log{r};
  AncestorChain first{}, second{};
  const int p = build_ancestor_chain(parent, first_end, first, TreeRecorder{&log});
  log.chain = 2;
  const int q = build_ancestor_chain(parent, second_end, second, TreeRecorder{&log});
  find_common_tail(first, p, second, q, TreeRecorder{&log});
  Step& last = r.steps.back();
  last.find = true;
  last.found = std::popcount(last.marks ^ last.second_marks) + 1;
  r.finds.push_back(static_cast<int>(r.steps.size()) - 1);
}

// The frame's parts: the search state on the left, the latest finds on the right.
constexpr int finds_left = 560;

struct Colours {
  Colour white, black, red, blue;
};

Colours colours() {
  return {map_colour(255, 255, 255), map_colour(0, 0, 0), map_colour(255, 0, 0),
          map_colour(0, 0, 255)};
}

// The route so far in red, the vertex tried marked, the vertices refused ringed.
struct PathPicture {
  int (*x)(int v);
  int (*y)(int v);
  int half_width;
  Colour route, refused;
};

void draw_path_state(const Recording& r, int step, const PathPicture& p) {
  const Step& s = r.steps[step];
  const std::array<int, 32> route = route_at(r, step);
  for (int k = 1; k < s.depth; ++k)
    draw_thick_line(p.x(route[k]), p.y(route[k]), p.x(route[k + 1]), p.y(route[k + 1]),
                    p.half_width, p.route);
  if (s.depth > 0)
    draw_thick_line(p.x(s.from), p.y(s.from), p.x(s.vertex), p.y(s.vertex), p.half_width,
                    p.route);
  for (int k = 1; k <= s.depth; ++k) fill_disc(p.x(route[k]), p.y(route[k]), 4, p.route);
  fill_disc(p.x(s.vertex), p.y(s.vertex), 7, p.route);
  draw_circle(p.x(s.vertex), p.y(s.vertex), 11, p.route);
  for (int w = 0; w < 32; ++w)
    if ((s.marks & bit(w)) != 0) {
      draw_circle(p.x(w), p.y(w), 9, p.refused);
      draw_circle(p.x(w), p.y(w), 10, p.refused);
    }
}

// The k-th find's route into positions 1 to its depth of a program's route stack, as
// the search held it; its depth.
template <typename RouteStack>
int stack_find(const Recording& r, int k, RouteStack& stack) {
  const std::array<int, 32> route = route_of_find(r, k);
  const int depth = r.steps[r.finds[k]].depth;
  for (int i = 1; i <= depth; ++i) stack[i] = route[i];
  return depth;
}

void draw_gridroutes_state(const Recording& r, int step, LabelFont font) {
  const Colours c = colours();
  gridroutes::draw_full_grid(font);
  draw_path_state(r, step, {gridroutes::full_grid_x, gridroutes::full_grid_y, 2, c.red, c.black});
}

// The sheet's 36-pixel grids, four across.
void draw_gridroutes_find(const Recording& r, int k, int x, int y) {
  gridroutes::Grid g{};
  const int depth = stack_find(r, k, g.route_stack);
  gridroutes::draw_route_thumbnail_at(x, y, g, depth);
}

// The hexagon as the sheet lays it out, five times larger.
constexpr int k6_centre_x = 270, k6_centre_y = 270;
constexpr double k6_radius = 180.0;
constexpr double k6_turn = 6.283185307179586;  // the sheet's full turn
int k6_x(int v) {
  return k6_centre_x + static_cast<int>(k6_radius * std::cos(v * k6_turn / 6));
}
int k6_y(int v) {
  return k6_centre_y - static_cast<int>(k6_radius * std::sin(v * k6_turn / 6));
}

void draw_labels(LabelFont font, int vertices, int (*x)(int), int (*y)(int), int dx, int dy) {
  for (int v = 0; v < vertices; ++v) {
    const std::string text = std::to_string(v);
    draw_label(font, text.c_str(), x(v) + dx, y(v) + dy);
  }
}

// The numbers of a ring of `vertices` about (cx, cy), each outside its vertex, the
// angles as the sheet turns them (`turn` for a whole turn).
void draw_ring_labels(LabelFont font, int vertices, int cx, int cy, double radius, double turn) {
  constexpr double outside = 28;
  constexpr int half_width = 5, half_height = 12;  // of a number at the frame's size
  for (int v = 0; v < vertices; ++v) {
    const double a = v * turn / vertices;
    const std::string text = std::to_string(v);
    draw_label(font, text.c_str(), cx + static_cast<int>((radius + outside) * std::cos(a)) - half_width,
               cy - static_cast<int>((radius + outside) * std::sin(a)) - half_height);
  }
}

void draw_k6paths_state(const Recording& r, int step, LabelFont font) {
  const Colours c = colours();
  for (int i = 0; i < k6paths::vertex_count; ++i)
    for (int j = 0; j < k6paths::vertex_count; ++j)
      if (j != i) draw_line(k6_x(i), k6_y(i), k6_x(j), k6_y(j), c.blue);
  draw_ring_labels(font, k6paths::vertex_count, k6_centre_x, k6_centre_y, k6_radius,
                   k6_turn);
  draw_path_state(r, step, {k6_x, k6_y, 2, c.red, c.blue});
}

// The sheet's hexagons, three across.
void draw_k6paths_find(const Recording& r, int k, int x, int y) {
  k6paths::PathSearch search{};
  const int depth = stack_find(r, k, search.route_stack);
  k6paths::draw_path_thumbnail_at(x, y, search, depth);
}

// The sheet's layout, twice its scale.
constexpr int all_centre_x = 270, all_centre_y = 270, all_scale = 90;
int all_x(int v) { return all_centre_x + static_cast<int>(all_scale * allroutes::layout_x[v]); }
int all_y(int v) { return all_centre_y - static_cast<int>(all_scale * allroutes::layout_y[v]); }

void draw_allroutes_state(const Recording& r, int step, LabelFont font) {
  const Colours c = colours();
  for (int u = 0; u < allroutes::vertex_count; ++u)
    for (int i = 0; i < allroutes::degrees[u]; ++i) {
      const int w = allroutes::neighbour_rows[u][i];
      draw_line(all_x(u), all_y(u), all_x(w), all_y(w), c.black);
    }
  draw_labels(font, allroutes::vertex_count, all_x, all_y, -26, -30);
  draw_path_state(r, step, {all_x, all_y, 3, c.red, c.black});
}

// The sheet's graphs, two across.
void draw_allroutes_find(const Recording& r, int k, int x, int y) {
  allroutes::RouteStack stack{};
  const int depth = stack_find(r, k, stack);
  allroutes::draw_route_thumbnail_at(x, y, stack, depth);
}

// The sheet's ring of vertices, seven and a half times larger.
constexpr int census_centre_x = 270, census_centre_y = 270;
constexpr double census_radius = 150.0;
constexpr double census_turn = 6.28318;  // the sheet's, short of 2π, for the same offsets
template <int N>
int census_x(int v) {
  return census_centre_x + static_cast<int>(census_radius * std::cos(v * census_turn / N));
}
template <int N>
int census_y(int v) {
  return census_centre_y - static_cast<int>(census_radius * std::sin(v * census_turn / N));
}

// The graph's edges; the vertices the marking reached filled red, the others open;
// ringed in red, as on the sheet, when connected.
template <int N>
void draw_census_state(const Recording& r, int step, LabelFont font) {
  const Colours c = colours();
  const Step& s = r.steps[step];
  census::Census<N> graph{};
  build_edge_table(graph);
  decode_subset(graph, step, [&](int u, int v) {
    draw_thick_line(census_x<N>(u), census_y<N>(u), census_x<N>(v), census_y<N>(v), 1, c.black);
  });
  for (int v = 0; v < N; ++v) {
    if ((s.marks & bit(v)) != 0) fill_disc(census_x<N>(v), census_y<N>(v), 9, c.red);
    draw_circle(census_x<N>(v), census_y<N>(v), 9, c.black);
  }
  draw_ring_labels(font, N, census_centre_x, census_centre_y, census_radius, census_turn);
  if (s.find) {
    draw_circle(census_centre_x, census_centre_y, 215, c.red);
    draw_circle(census_centre_x, census_centre_y, 216, c.red);
  }
}

// The sheet's thumbnails, three across.
template <void (*draw_thumbnail)(int x, int y, int graph)>
void draw_census_find(const Recording& r, int k, int x, int y) {
  draw_thumbnail(x, y, r.finds[k]);
}

// The tree as on its first page; each chain's vertices ringed and its climbs drawn, the
// second chain's rings wider; the vertex just reached filled; the shared ones, and at
// the last step the meeting vertex, ringed again.
void draw_treepath_state(const Recording& r, int step, LabelFont font) {
  using namespace treepath;
  const Colours c = colours();
  const Step& s = r.steps[step];
  draw_tree(font);
  VertexTable child_count{}, parent{};
  ChildRows children{};
  fill_child_lists(child_count, children);
  build_parent_table(child_count, children, parent);
  const std::uint32_t chains[2] = {s.marks, s.second_marks};
  for (int chain = 0; chain < 2; ++chain)
    for (int v = 0; v < vertex_count; ++v) {
      if ((chains[chain] & bit(v)) == 0) continue;
      draw_circle(tree_x(v), tree_y(v), 7 + 4 * chain, c.red);
      if (v != 0 && (chains[chain] & bit(parent[v])) != 0)
        draw_thick_line_clipped(tree_x(v), tree_y(v), tree_x(parent[v]), tree_y(parent[v]), 1,
                                c.red);
    }
  for (int v = 0; v < vertex_count; ++v)
    if ((s.shared_marks & bit(v)) != 0) fill_disc(tree_x(v), tree_y(v), 6, c.red);
  fill_disc(tree_x(s.vertex), tree_y(s.vertex), 5, c.red);
  if (s.find) {
    draw_circle(tree_x(s.vertex), tree_y(s.vertex), 16, c.red);
    draw_circle(tree_x(s.vertex), tree_y(s.vertex), 17, c.red);
  }
}

void draw_no_find(const Recording&, int, int, int) {}
void record_nothing(Recording&) {}
void draw_nothing_state(const Recording&, int, LabelFont) {}

// The columns of latest finds, right of the search's state.
constexpr int finds_top = 40;
constexpr FindColumn census_column = {finds_left + 40, finds_top, 80, 70, 3, 21};

// The census programs' searches: the engine takes the size as a template parameter,
// a census program says its own at run time; these are the sizes it may say.
using CensusSizes = std::integer_sequence<int, 3, 4, 5, 6>;

template <int... N>
void record_census_of(Recording& r, std::integer_sequence<int, N...>) {
  ((r.watcher->vertices == N ? record_census<N>(r) : void()), ...);
}

template <int... N>
void draw_census_state_of(const Recording& r, int step, LabelFont font,
                          std::integer_sequence<int, N...>) {
  ((r.watcher->vertices == N ? draw_census_state<N>(r, step, font) : void()), ...);
}

void record_any_census(Recording& r) { record_census_of(r, CensusSizes{}); }
void draw_any_census_state(const Recording& r, int step, LabelFont font) {
  draw_census_state_of(r, step, font, CensusSizes{});
}

template <void (*draw_thumbnail)(int x, int y, int graph)>
Watcher census_watcher(const char* name, int vertices) {
  return {name, SearchKind::census, vertices, 0, "connected graph", "connected graphs",
          record_any_census, draw_any_census_state, draw_census_find<draw_thumbnail>,
          census_column};
}

// Each program's row, made by its folder's maker from its line of the registry.
#define GRAPHSHEETS_WATCHER_census(name, ns) \
  census_watcher<ns::draw_graph_thumbnail>(name, ns::graph_vertices())
#define GRAPHSHEETS_WATCHER_k6paths(name, ns)                                               \
  Watcher{name, SearchKind::path, k6paths::vertex_count, k6paths::target_vertex, "path",    \
          "paths", record_k6paths, draw_k6paths_state, draw_k6paths_find,                   \
          {finds_left + 40, finds_top, 75, 75, 3, 18}}
#define GRAPHSHEETS_WATCHER_gridroutes(name, ns)                                             \
  Watcher{name, SearchKind::path, gridroutes::vertex_count, gridroutes::target_vertex,       \
          "route", "routes", record_gridroutes, draw_gridroutes_state, draw_gridroutes_find, \
          {finds_left + 10, finds_top, 55, 55, 4, 36}}
#define GRAPHSHEETS_WATCHER_allroutes(name, ns)                                              \
  Watcher{name, SearchKind::path, allroutes::vertex_count, allroutes::target_vertex, "route", \
          "routes", record_allroutes, draw_allroutes_state, draw_allroutes_find,             \
          {finds_left + 60, 110, 120, 185, 2, 4}}
#define GRAPHSHEETS_WATCHER_treepath(name, ns)                                               \
  Watcher{name, SearchKind::tree, treepath::vertex_count, 0, "path vertex", "path vertices", \
          record_treepath, draw_treepath_state, draw_no_find, {0, 0, 0, 0, 1, 0}}
#define GRAPHSHEETS_WATCHER_counts(name, ns)                                         \
  Watcher{name, SearchKind::none, 0, 0, "", "", record_nothing, draw_nothing_state, \
          draw_no_find, {0, 0, 0, 0, 1, 0}}

const std::vector<Watcher>& watchers() {
#define GRAPHSHEETS_PROGRAM(name, folder, ns, ...) GRAPHSHEETS_WATCHER_##folder(name, ns),
  static const std::vector<Watcher> rows = {
#include "programs/registry.def"
  };
#undef GRAPHSHEETS_PROGRAM
  return rows;
}

}  // namespace

std::span<const Watcher> all_watchers() { return watchers(); }

const Watcher* find_watcher(std::string_view name) {
  for (const Watcher& w : watchers())
    if (name == w.name) return &w;
  return nullptr;
}

Recording record_search(const Program& program) {
  Recording r;
  r.program = &program;
  r.watcher = find_watcher(program.name);
  if (r.watcher != nullptr) r.watcher->record(r);
  return r;
}
