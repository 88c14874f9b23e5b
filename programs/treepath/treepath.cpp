// A fixed 19-vertex tree, then the path between vertices 3 and 18 via their ancestor chains.
#include "programs/treepath/treepath.h"

#include "kit/kit.h"
#include "programs/page_words.h"

#include <array>
#include <cstdio>

namespace treepath {
namespace {

constexpr int label_points = 30;
constexpr int vertex_radius = 3;
constexpr int path_ring_radius = 5;
constexpr int path_half_width = 1;
constexpr int level_x_step = 150;

// Positions go by number range, one level at a time, not by the shape of the subtrees:
// the k-th vertex of a level stands at first_x + level_x_step · k.
struct Level {
  int first_vertex, last_vertex, y, first_x;
};
constexpr std::array<Level, 6> levels = {{
    {0, 0, 50, 320},
    {1, 2, 140, 220},
    {3, 7, 230, 120},
    {8, 12, 320, 120},
    {13, 15, 410, 120},
    {16, 18, 500, 120},
}};

VertexTable child_count{};  // number of children of each vertex
ChildRows children{};       // row v: v's children in drawing order, child_count[v] of them
VertexTable vertex_x{};     // screen x of each vertex
VertexTable vertex_y{};     // screen y of each vertex, growing downward
VertexTable parent{};       // parent of each vertex; 0 for the root
std::array<char, 200> label_buffer{};  // each label's text, formatted just before drawing
LabelFont label_font = nullptr;
Colour white, blue, red;

void set_vertex_positions() {
  for (const Level& level : levels) {
    for (int v = level.first_vertex; v <= level.last_vertex; ++v) {
      vertex_x[v] = level.first_x + level_x_step * (v - level.first_vertex);
      vertex_y[v] = level.y;
    }
  }
}

void draw_title() {
  std::snprintf(label_buffer.data(), label_buffer.size(), " PATH  ON TREE");
  draw_label(label_font, label_buffer.data(), 20, 20);
}

// Each vertex's disc and then its number, before the next vertex; the number's top
// left corner is the vertex's centre, so it hangs below and to the right of the disc.
void draw_vertices() {
  for (int i = 0; i < vertex_count; ++i) {
    fill_disc(vertex_x[i], vertex_y[i], vertex_radius, blue);
    std::snprintf(label_buffer.data(), label_buffer.size(), "%d ", i);
    draw_label(label_font, label_buffer.data(), vertex_x[i], vertex_y[i]);
  }
}

// After all discs and numbers, so the lines lie over them; each from parent to child.
void draw_edges() {
  for (int u = 0; u < vertex_count; ++u) {
    for (int k = 0; k < child_count[u]; ++k) {
      const int w = children[u][k];
      draw_line_clipped(vertex_x[u], vertex_y[u], vertex_x[w], vertex_y[w], blue);
    }
  }
}

void draw_path_text() {
  std::snprintf(label_buffer.data(), label_buffer.size(), "path from %d  to %d", first_end,
                second_end);
  draw_label(label_font, label_buffer.data(), 450, 20);
}

void ring_path_vertex(int v) {
  draw_circle(vertex_x[v], vertex_y[v], path_ring_radius, red);
}

// `from` is the vertex nearer the root: a band and its reverse differ at their ends.
void draw_path_segment(int from, int to) {
  draw_thick_line_clipped(vertex_x[from], vertex_y[from], vertex_x[to], vertex_y[to],
                          path_half_width, red);
}

// Up the first chain from below the meeting vertex to the first end, then down the
// second from the meeting vertex to the second end: the meeting vertex is ringed twice.
void draw_path() {
  AncestorChain first_chain{};   // first end, its parent, ... the root
  AncestorChain second_chain{};  // second end, its parent, ... the root
  const int p = build_ancestor_chain(parent, first_end, first_chain);
  const int q = build_ancestor_chain(parent, second_end, second_chain);
  const int t = find_common_tail(first_chain, p, second_chain, q);
  for (int i = 1; i <= p - t; ++i) {
    ring_path_vertex(first_chain[i + 1]);
    draw_path_segment(first_chain[i + 1], first_chain[i]);
  }
  ring_path_vertex(first_chain[1]);
  for (int i = q - t; i >= 1; --i) {
    ring_path_vertex(second_chain[i + 1]);
    draw_path_segment(second_chain[i + 1], second_chain[i]);
  }
  ring_path_vertex(second_chain[1]);
}

void choose_colours() {
  white = map_colour(255, 255, 255);
  blue = map_colour(0, 0, 250);
  red = map_colour(255, 0, 0);
}

}  // namespace

void draw_tree(LabelFont font) {
  choose_colours();
  label_font = font;
  fill_child_lists(child_count, children);
  set_vertex_positions();
  draw_vertices();
  draw_edges();
}

int tree_x(int v) {
  set_vertex_positions();
  return vertex_x[v];
}

int tree_y(int v) {
  set_vertex_positions();
  return vertex_y[v];
}

namespace {

void append_tree_words(PageWords& words) {
  append_words(words,
               "a tree of %d vertices in %zu levels, numbered from %d at the top to %d, in blue"
               " under the title path on tree",
               vertex_count, levels.size(), levels.front().first_vertex,
               levels.back().last_vertex);
}

// The path as the second page draws it: up the first end's chain to the vertex where the
// chains meet, then down the second's, found from the tree's own tables.
void append_path_words(PageWords& words) {
  VertexTable counts{}, parents{};
  ChildRows rows{};
  fill_child_lists(counts, rows);
  build_parent_table(counts, rows, parents);
  AncestorChain first_chain{}, second_chain{};
  const int p = build_ancestor_chain(parents, first_end, first_chain);
  const int q = build_ancestor_chain(parents, second_end, second_chain);
  const int t = find_common_tail(first_chain, p, second_chain, q);
  append_words(words,
               "the same tree with the path from %d to %d in red, each of its vertices ringed: %d",
               first_end, second_end, first_chain[1]);
  for (int i = 2; i <= p - t + 1; ++i) append_words(words, ", %d", first_chain[i]);
  for (int i = q - t; i >= 1; --i) append_words(words, ", %d", second_chain[i]);
  append_words(words, ", the ends' chains to the root meeting at %d", first_chain[p - t + 1]);
}

}  // namespace

// The tree, then the same page with the path drawn over it.
PageWords page_words(int page) {
  PageWords words;
  if (page == 0) append_tree_words(words);
  if (page == 1) append_path_words(words);
  return words;
}

int run() {
  open_screen("treepath", ScreenText::labels);
  choose_colours();
  clear_screen(white);
  label_font = open_label_font(label_points);
  draw_title();

  fill_child_lists(child_count, children);
  set_vertex_positions();
  draw_vertices();
  draw_edges();
  build_parent_table(child_count, children, parent);
  flip_screen();
  advance_wait();

  // The second page goes over the first: the Screen is never cleared.
  draw_path_text();
  draw_path();
  flip_screen();
  advance_wait();

  close_label_font(label_font);
  close_screen(ScreenText::labels);
  return 0;
}

}  // namespace treepath
