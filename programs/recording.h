// A program's search recorded step by step, for the view that shows it: each step the
// state the search stood in, so that any step can be drawn on its own, however it was
// reached. Drawing-free, as the engines that record into it are.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

struct Program;
struct Watcher;

// How a program searches, and so what its steps hold.
enum class SearchKind {
  path,    // a depth-first route search: a step is one call on a vertex
  census,  // a step is one graph examined
  tree,    // a step is one vertex climbed on an ancestor chain, or one found on both
  none,    // counted without a search: nothing to watch
};

// A vertex's bit in a step's sets of vertices.
constexpr std::uint32_t bit(int v) { return std::uint32_t{1} << v; }

struct Step {
  // path: the step that entered the vertex this one steps from, -1 for the first.
  std::int32_t parent = -1;
  std::int32_t found = 0;  // finds so far, this step's own included
  // path: the neighbours refused at the vertex stepped from since the step before;
  // census: the vertices reached from vertex 0; tree: the first chain's vertices.
  std::uint32_t marks = 0;
  std::uint32_t second_marks = 0;  // tree: the second chain's vertices
  std::uint32_t shared_marks = 0;  // tree: the vertices found on both chains
  std::uint8_t vertex = 0;  // path: the vertex entered; tree: the vertex climbed to or shared
  std::uint8_t from = 0;    // path: the vertex stepped from; tree: the vertex climbed from
  std::uint8_t depth = 0;   // path: vertices stacked before `vertex`; tree: the chain, 1 or 2, 0 for shared
  std::uint8_t backs = 0;   // path: calls over since the step before
  bool find = false;        // path: a route found; census: a connected graph
};

struct Recording {
  const Program* program = nullptr;
  const Watcher* watcher = nullptr;
  std::vector<Step> steps;
  std::vector<int> finds;  // the step (from 0) of each find, in the order found
};

// The route at a path step: positions 1 to depth the vertices before the step's own,
// as the search's route stack holds them.
std::array<int, 32> route_at(const Recording& r, int step);
// The find of the k-th found route (from 0), as the route stack held it.
std::array<int, 32> route_of_find(const Recording& r, int k);

// A path search's calls as steps, each with what led up to it since the step before:
// the watch a route search takes (programs/watched.h) when it is recorded.
struct PathLog {
  Recording& r;
  int target;
  std::vector<int> chain{};  // the step that entered the vertex at each depth
  std::uint32_t refused = 0;
  int backs = 0;
};

struct PathRecorder {
  PathLog* log;
  void enter(int v, int depth) const;
  void refuse(int, int w) const { log->refused |= bit(w); }
  void back(int) const {
    log->backs += 1;
    log->refused = 0;  // refusals at a vertex given up say nothing of the next one
  }
};

// Ancestor chains' climbs as steps: a step per climb on either chain, then per vertex
// found on both.
struct TreeLog {
  Recording& r;
  int chain = 1;
  std::uint32_t chains[2] = {0, 0};
  std::uint32_t shared = 0;
  void push(Step s);
};

struct TreeRecorder {
  TreeLog* log;
  void climb(int from, int to) const;
  void share(int v) const;
};
