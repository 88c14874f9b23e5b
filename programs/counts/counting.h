// Counting what the programs list, without listing it: connected labelled graphs by a
// recurrence, corner-to-corner grid routes by a search over the frontier of a partial
// route, paths of the complete graph by a recurrence. Beside each, the programs' own
// listing engines for the sizes where listing is feasible, to hold the counts to.
#pragma once
#include "programs/counts/natural.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace counts {

// Labelled graphs on `vertices` vertices, from 1.
Natural connected_graphs(int vertices);
Natural all_graphs(int vertices);  // 2^C(N,2), what a listing looks at
// Self-avoiding routes from the top-left to the bottom-right corner of the side × side
// grid of vertices; with first_step_right, those that leave to the right. On `threads`
// threads, or 0 for as many as its size pays for, up to every core this process may
// use; the same number on any.
Natural grid_routes(int side, bool first_step_right, int threads = 0);
// Paths between two given vertices of the complete graph on 2 or more vertices.
Natural complete_paths(int vertices);

// What the grid's search at a side takes: its states, the primes it counts modulo, as
// many at once as one pass holds, and the bytes of its counts.
struct GridPlan {
  std::uint64_t states = 0;
  int primes = 0, lanes_per_pass = 0, passes = 0;
  std::uint64_t bytes = 0;
};
GridPlan plan_grid_routes(int side);
int largest_grid_side();  // the largest whose counts this machine's memory holds, to 30
// The search's pieces, for its tests: the bound 2^bits on its total, the number of its
// primes whose product passes 2^bits, those primes (the largest below 2^63, downward),
// and the number below their product with the given residues.
int grid_bound_bits(int side);
int primes_for_bits(int bits);
std::vector<std::uint64_t> search_primes(int count);
// A frontier state as a word of its plugs, "0" empty, "S" the start's end, ")" and "(":
// the number of them of `plugs` letters, a word's rank among them, and back.
std::uint64_t frontier_states(int plugs);
std::uint64_t rank_of_frontier(const std::string& word);
std::string frontier_of_rank(int plugs, std::uint64_t rank);
Natural combine_residues(std::span<const std::uint64_t> residues,
                         std::span<const std::uint64_t> primes);

// The same by listing, through the programs' engines: the census engine for 1 to 8
// vertices, the route search for sides 1 to 7, the path search for 2 to 11 vertices.
std::uint64_t list_connected_graphs(int vertices);
std::uint64_t list_grid_routes(int side, bool first_step_right);
std::uint64_t list_complete_paths(int vertices);

}  // namespace counts
