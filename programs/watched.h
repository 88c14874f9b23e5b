// What a search tells whoever watches it step by step. The sheets watch nothing: they
// pass Unwatched, whose empty calls the optimiser removes, so a program draws and runs
// as it would with no one watching.
#pragma once

// Whether a program has a search to watch: the registry's column, which the watcher and
// the front end read, and which the folder's own watcher row must agree with.
enum class Search { watched, none };

struct Unwatched {
  // Path searches: a call on `vertex` with `depth` vertices stacked before it; a
  // neighbour refused at `at` because it is on the route; the call on `vertex` over.
  void enter(int /*vertex*/, int /*depth*/) const {}
  void refuse(int /*at*/, int /*neighbour*/) const {}
  void back(int /*vertex*/) const {}
  // Ancestor chains: one step up a chain, from a vertex to its parent; a vertex found
  // on both chains' common tail.
  void climb(int /*from*/, int /*to*/) const {}
  void share(int /*vertex*/) const {}
};

// A watch behind function pointers, for a search compiled apart from its watcher.
struct StepCalls {
  void* context = nullptr;
  void (*on_enter)(void* context, int vertex, int depth) = nullptr;
  void (*on_refuse)(void* context, int at, int neighbour) = nullptr;
  void (*on_back)(void* context, int vertex) = nullptr;
  void enter(int vertex, int depth) const { on_enter(context, vertex, depth); }
  void refuse(int at, int neighbour) const { on_refuse(context, at, neighbour); }
  void back(int vertex) const { on_back(context, vertex); }
};
