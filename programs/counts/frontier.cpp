// Grid routes counted over the frontier of a partial route, cell by cell in row order,
// with every frontier state at a fixed place of a flat array: its rank.
//
// The state. Between two cells the frontier is m = side + 1 plugs: the vertical edges
// down from the cells of the row above not yet passed, those down from the cells of
// this row already passed, and between them the horizontal edge into the next cell.
// Each plug is empty (0), or an edge of the partial route. The route's pieces that do
// not reach the start pair their two frontier ends, and since pieces never cross, the
// pairs nest like brackets, an opening "(" and a closing ")". The one piece from the
// start has a single end on the frontier, S, outside every pair: the start is the grid's
// corner, on its rim, so no piece's arc can close around it. A state is such a word of
// m letters over 0 S ) (, with one S at depth 0 and the brackets balanced.
//
// The ranking. In the order 0 < S < ) < (, a word's rank is the number of valid words
// before it: at each position, for each smaller letter allowed there, the number of
// ways to complete the word from what follows, count(L, depth, S still to come), a small
// table. Ranks are dense, 0 to the number of words less one (4,179,603 words at a side
// of 16, 32,652,735 at 18), so each count lives at its rank, with no keys or probes.
//
// The update. A cell reads the plugs at positions c and c + 1. All words with the same
// prefix P (positions before c) and the same two letters form one block of consecutive
// ranks, one for each suffix Q in rank order. A cell's move keeps Q, or at most turns one
// bracket of P or of Q, and leaves the depth after the two letters as it was, so it adds
// a whole block to a block of the same length: memory is read and written in order. The
// update is in place: first each block's own moves (a piece passed on, begun or missed),
// then the joins into the blocks whose two letters are 00. A join that turns a bracket of
// P turns a "(" into ")" or S, both earlier letters: its target's prefix was passed
// before, so one walk over the prefixes does the cell. Threads share a cell by prefixes
// (or, while the prefixes are few, by slices of every block); a join into another
// thread's prefixes waits for the end of the cell.
//
// Why the total is exact. The update only adds, so every count is right modulo any
// number. Each cell at most doubles the sum of the counts (a state leaves at most two),
// and the cells of the last row and column do not, so the total is at most
// 2^((side - 1)^2). The search runs with counts modulo primes just below 2^63, enough of
// them that their product passes that bound, and the Chinese remainder theorem gives
// the one number below the product with those residues: the total.
#include "programs/counts/counting.h"

#include <gmpxx.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <barrier>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace counts {
namespace {

using Rank = std::uint64_t;
using Lane = std::uint64_t;
enum Letter : int { empty = 0, start_end = 1, closing = 2, opening = 3 };
constexpr int letters = 4;
constexpr int most_plugs = 40;

// What a word's letters so far leave: the brackets open, and whether S is still to come.
struct Depth {
  int open = 0;
  bool s_to_come = true;
  friend bool operator==(const Depth&, const Depth&) = default;
};

bool allowed(Letter a, Depth d) {
  if (a == closing) return d.open > 0;
  if (a == start_end) return d.open == 0 && d.s_to_come;
  return true;
}

Depth after(Depth d, Letter a) {
  if (a == opening) ++d.open;
  if (a == closing) --d.open;
  if (a == start_end) d.s_to_come = false;
  return d;
}

// The counting table: ways[L][open][s] words of L letters that finish a word from there,
// and below[L][open][s][a], the ranks that letter a passes over with L letters after it.
struct Ranking {
  int plugs = 0;
  std::vector<Rank> ways_table, below_table;

  Rank ways(int left, Depth d) const {
    if (d.open > left) return 0;
    return ways_table[(static_cast<std::size_t>(left) * (plugs + 2) + d.open) * 2 + d.s_to_come];
  }
  Rank below(int left, Depth d, Letter a) const {
    return below_table[((static_cast<std::size_t>(left) * (plugs + 2) + d.open) * 2 + d.s_to_come) *
                           letters + a];
  }
  Rank words() const { return ways(plugs, Depth{}); }
};

Ranking make_ranking(int plugs) {
  Ranking r;
  r.plugs = plugs;
  const std::size_t depths = static_cast<std::size_t>(plugs) + 2;
  r.ways_table.assign((static_cast<std::size_t>(plugs) + 1) * depths * 2, 0);
  r.below_table.assign(r.ways_table.size() * letters, 0);
  const auto at = [&](int left, int open, int s) {
    return (static_cast<std::size_t>(left) * depths + open) * 2 + s;
  };
  r.ways_table[at(0, 0, 0)] = 1;
  for (int left = 1; left <= plugs; ++left)
    for (int open = 0; open <= plugs; ++open)
      for (int s = 0; s <= 1; ++s) {
        const Depth d{open, s == 1};
        Rank passed = 0;
        for (int a = 0; a < letters; ++a) {
          r.below_table[at(left - 1, open, s) * letters + a] = passed;
          if (!allowed(Letter(a), d)) continue;
          const Depth next = after(d, Letter(a));
          if (next.open <= plugs) passed += r.ways(left - 1, next);
        }
        r.ways_table[at(left, open, s)] = passed;
      }
  return r;
}

// A whole word's rank, for the states set at the start and read at the end.
Rank rank_of(const Ranking& r, const std::vector<Letter>& word) {
  Rank rank = 0;
  Depth d;
  for (int i = 0; i < r.plugs; ++i) {
    rank += r.below(r.plugs - 1 - i, d, word[static_cast<std::size_t>(i)]);
    d = after(d, word[static_cast<std::size_t>(i)]);
  }
  return rank;
}

// The K counts of one state, one modulo each prime, side by side.
template <int K>
struct Moduli {
  std::array<Lane, K> p;
};

template <int K>
inline void add_lanes(Lane* to, const Lane* from, const Moduli<K>& m) {
  for (int k = 0; k < K; ++k) {
    const Lane s = to[k] + from[k];
    to[k] = s >= m.p[k] ? s - m.p[k] : s;
  }
}

// One block move: `length` states from `from` added to those at `to`, `from` then
// cleared; both in states, not lanes.
template <int K>
void move_block(Lane* counts, Rank to, Rank from, Rank length, const Moduli<K>& m) {
  Lane* t = counts + to * K;
  Lane* f = counts + from * K;
  for (Rank j = 0; j < length * K; j += K) {
    add_lanes<K>(t + j, f + j, m);
    for (int k = 0; k < K; ++k) f[j + k] = 0;
  }
}

struct Cell {
  int column;
  bool down_open, right_open;
};

// A move of another thread's prefixes, left for the end of the cell.
struct Deferred {
  Rank to, from, length;
};

// What a cell does to the blocks of one prefix, from the prefix's rank: the same for
// every prefix that leaves the same depth, so each cell lists it once for each depth.
// A thread that takes slices of the blocks takes its slice of `frame`, the block the
// move writes, and of the move the part inside it.
enum class Kind { fresh, pass, move };
struct Move {
  Kind kind;
  Rank frame, frame_length;
  Rank to, from, length;
};

// The joins that turn a bracket of Q, while the suffixes are long, are too many runs to
// list: those are walked at each prefix, which are few there.
struct SuffixWalk {
  int left;
  Rank from;
  Depth sd;
  Rank to;
  Depth td;
  Letter turned;
  Rank frame, frame_length;
};
constexpr std::size_t most_listed_runs = 4096;

struct CellPlan {
  std::vector<std::vector<Move>> moves;  // by depth: open * 2 + s_to_come
  std::vector<std::vector<SuffixWalk>> walks;
  std::vector<Rank> bare;                // the 00 block's place, by depth
};

// The block of a prefix (rank 0, depth d) with letters l and u at c, c + 1.
Rank block_at(const Ranking& r, int c, Depth d, Letter l, Letter u) {
  return r.below(r.plugs - 1 - c, d, l) + r.below(r.plugs - 2 - c, after(d, l), u);
}

// Over Q = Q1 ")" Q2 with Q1 balanced, the ")" that closes the inner opening turns to
// `turned` ("(" or S); each Q2 is a run of consecutive ranks in both blocks.
template <typename Sink>
void plan_suffix_turns(const Ranking& r, int left, Rank from, Depth sd, Rank to, Depth td,
                       int open, Letter turned, Rank frame, Rank frame_length, Sink& moves) {
  if (left == 0 || moves.full()) return;
  if (open == 0) {  // the partner here
    const Rank n = r.ways(left - 1, after(sd, closing));  // as after the turned letter
    if (n > 0)
      moves.push_back(Move{Kind::move, frame, frame_length, to + r.below(left - 1, td, turned),
                           from + r.below(left - 1, sd, closing), n});
  }
  for (const Letter a : {empty, closing, opening}) {
    if (a == closing && open == 0) continue;
    const Depth s2 = after(sd, a), t2 = after(td, a);
    if (r.ways(left - 1, s2) == 0) continue;
    plan_suffix_turns(r, left - 1, from + r.below(left - 1, sd, a), s2,
                      to + r.below(left - 1, td, a), t2, open + (a == opening) - (a == closing),
                      turned, frame, frame_length, moves);
  }
}

// Listed while they are few, or else left to walk.
void plan_suffix(const Ranking& r, const SuffixWalk& w, std::vector<Move>& moves,
                 std::vector<SuffixWalk>& walks) {
  struct Listed {
    std::vector<Move> runs;
    bool more = false;  // than are listed
    void push_back(const Move& move) {
      if (runs.size() == most_listed_runs)
        more = true;
      else
        runs.push_back(move);
    }
    bool full() const { return more; }
  } listed;
  plan_suffix_turns(r, w.left, w.from, w.sd, w.to, w.td, 0, w.turned, w.frame, w.frame_length, listed);
  if (listed.more)
    walks.push_back(w);
  else
    moves.insert(moves.end(), listed.runs.begin(), listed.runs.end());
}

std::vector<Move> plan_prefix(const Ranking& r, const Cell& cell, Depth d,
                              std::vector<SuffixWalk>& walks) {
  const int c = cell.column, left = r.plugs - 2 - c;
  std::vector<Move> moves;
  const Rank bare = block_at(r, c, d, empty, empty), n = r.ways(left, d);
  // A new piece begins, or the cell is missed; "()" would close on itself.
  if (n > 0) {
    const Rank fresh = block_at(r, c, d, opening, closing);
    moves.push_back({Kind::fresh, fresh, n, fresh, bare, n});
  }
  // A piece passes through, turning down or right.
  for (const Letter x : {start_end, closing, opening}) {
    if (!allowed(x, d)) continue;
    const Rank k = r.ways(left, after(d, x));
    if (k == 0) continue;
    const Rank down = block_at(r, c, d, x, empty);
    moves.push_back({Kind::pass, down, k, down, block_at(r, c, d, empty, x), k});
  }
  if (n == 0) return moves;
  // Two pieces meet in the cell and become one; the cell leaves both plugs empty.
  // ")(": the two far ends now pair with each other.
  if (d.open > 0) moves.push_back({Kind::move, bare, n, bare, block_at(r, c, d, closing, opening), n});
  // "((" and "S(": the inner opening's partner in Q becomes "(", or S.
  const Depth both_open = after(after(d, opening), opening);
  if (r.ways(left, both_open) > 0)
    plan_suffix(r, {left, block_at(r, c, d, opening, opening), both_open, bare, d, opening, bare, n},
                moves, walks);
  if (allowed(start_end, d)) {
    const Depth s_open = after(after(d, start_end), opening);
    if (r.ways(left, s_open) > 0)
      plan_suffix(r, {left, block_at(r, c, d, start_end, opening), s_open, bare, d, start_end, bare, n},
                  moves, walks);
  }
  return moves;
}

CellPlan plan_cell(const Ranking& r, const Cell& cell) {
  CellPlan plan;
  const std::size_t depths = 2 * (static_cast<std::size_t>(cell.column) + 1);
  plan.moves.resize(depths);
  plan.walks.resize(depths);
  plan.bare.resize(depths);
  for (int open = 0; open <= cell.column; ++open)
    for (const bool s : {false, true}) {
      const Depth d{open, s};
      const std::size_t at = static_cast<std::size_t>(open) * 2 + s;
      plan.moves[at] = plan_prefix(r, cell, d, plan.walks[at]);
      plan.bare[at] = block_at(r, cell.column, d, empty, empty);
    }
  return plan;
}

// One thread's share of one cell: the prefixes it walks, or its slice of every block.
struct Share {
  int thread = 0, threads = 1;
  int split_at = 0;  // the prefixes of this many letters are dealt out; 0: blocks sliced
  Rank lowest = 0, highest = 0;  // by rank, which of those prefixes are this thread's
  std::vector<Deferred>* deferred = nullptr;
};

template <int K>
struct CellUpdate {
  const Ranking& r;
  const CellPlan& plan;
  Lane* counts;
  const Moduli<K>& m;
  Cell cell;
  Share share;
  bool sliced = false;
  std::array<Letter, most_plugs> word{};
  std::array<Rank, most_plugs + 1> prefix_rank{};  // the rank the prefix to i passes over
  std::array<Depth, most_plugs + 1> prefix_depth{};
  std::array<int, most_plugs + 1> opened_at{};  // where the prefix's "(" to each depth is

  void walk_prefix(int i, Rank rank, Depth d) {
    if (i == cell.column) {
      update_prefix(rank, d);
      return;
    }
    const int left = r.plugs - 1 - i;
    for (int a = 0; a < letters; ++a) {
      const Letter letter = Letter(a);
      if (!allowed(letter, d)) continue;
      const Depth next = after(d, letter);
      if (r.ways(left, next) == 0) continue;
      const Rank first = rank + r.below(left, d, letter);
      if (share.split_at > 0 && i + 1 == share.split_at &&
          (first < share.lowest || first >= share.highest))
        continue;
      word[static_cast<std::size_t>(i)] = letter;
      prefix_rank[static_cast<std::size_t>(i)] = rank;
      prefix_depth[static_cast<std::size_t>(i)] = d;
      // A sibling's "(" to the same depth was written over it: kept and put back.
      int& opened = opened_at[static_cast<std::size_t>(next.open)];
      const int before = opened;
      if (letter == opening) opened = i;
      walk_prefix(i + 1, first, next);
      opened = before;
    }
  }

  void apply(const Move& move, Rank base) {
    Rank to = base + move.to, from = base + move.from, length = move.length;
    if (sliced) {  // this thread's slice of the frame, and of the move what lies in it
      const Rank t = static_cast<Rank>(share.thread), all = static_cast<Rank>(share.threads);
      const Rank lo = base + move.frame + move.frame_length * t / all;
      const Rank hi = base + move.frame + move.frame_length * (t + 1) / all;
      const Rank start = std::max(to, lo), end = std::min(to + length, hi);
      if (start >= end) return;
      from += start - to;
      to = start;
      length = end - start;
    }
    Lane* t = counts + to * K;
    Lane* f = counts + from * K;
    const Rank lanes = length * K;
    switch (move.kind) {
      case Kind::fresh:  // begun where both ways are open, else none
        if (cell.down_open && cell.right_open)
          for (Rank j = 0; j < lanes; ++j) t[j] = f[j];
        else
          for (Rank j = 0; j < lanes; ++j) t[j] = 0;
        break;
      case Kind::pass:  // t: the piece turned down, f: turned right
        for (Rank j = 0; j < lanes; j += K)
          for (int k = 0; k < K; ++k) {
            const Lane s0 = t[j + k] + f[j + k];
            const Lane s = s0 >= m.p[k] ? s0 - m.p[k] : s0;
            t[j + k] = cell.down_open ? s : 0;
            f[j + k] = cell.right_open ? s : 0;
          }
        break;
      case Kind::move:
        for (Rank j = 0; j < lanes; j += K) {
          add_lanes<K>(t + j, f + j, m);
          for (int k = 0; k < K; ++k) f[j + k] = 0;
        }
        break;
    }
  }

  void update_prefix(Rank rank, Depth d) {
    const std::size_t at = static_cast<std::size_t>(d.open) * 2 + d.s_to_come;
    for (const Move& move : plan.moves[at]) apply(move, rank);
    for (const SuffixWalk& w : plan.walks[at]) {
      struct Applied {
        CellUpdate& update;
        Rank base;
        void push_back(const Move& move) { update.apply(move, base); }
        bool full() const { return false; }
      } sink{*this, rank};
      plan_suffix_turns(r, w.left, w.from, w.sd, w.to, w.td, 0, w.turned, w.frame, w.frame_length, sink);
    }
    // "))" and ")S": the inner closing's partner in P, the last "(" open, becomes ")" or S.
    const int left = r.plugs - 2 - cell.column;
    if (d.open >= 2 && r.ways(left, after(after(d, closing), closing)) > 0)
      turn_in_prefix(rank, d, closing, left);
    if (d.open == 1 && d.s_to_come && r.ways(left, after(after(d, closing), start_end)) > 0)
      turn_in_prefix(rank, d, start_end, left);
  }

  // Source block (P, ")" u) to (P', 00), where P' is P with its last open "(" turned to
  // `turned` (u itself): the suffixes keep their order and their count.
  void turn_in_prefix(Rank rank, Depth d, Letter turned, int left) {
    const int c = cell.column;
    const int i = opened_at[static_cast<std::size_t>(d.open)];
    // P' from position i on: its rank again, letter by letter.
    Rank target = prefix_rank[static_cast<std::size_t>(i)];
    Depth td = prefix_depth[static_cast<std::size_t>(i)];
    target += r.below(r.plugs - 1 - i, td, turned);
    td = after(td, turned);
    for (int j = i + 1; j < c; ++j) {
      const Letter a = word[static_cast<std::size_t>(j)];
      target += r.below(r.plugs - 1 - j, td, a);
      td = after(td, a);
    }
    const Rank to = target + plan.bare[static_cast<std::size_t>(td.open) * 2 + td.s_to_come];
    const Rank from = rank + block_at(r, c, d, closing, turned);
    const Rank n = r.ways(left, after(after(d, closing), turned));
    if (share.split_at > 0 && i < share.split_at) {
      share.deferred->push_back({to, from, n});
      return;
    }
    apply({Kind::move, to, n, to, from, n}, 0);
  }
};

// The next row's first cell has no plug from the left: the last plug, empty now, goes,
// and an empty one comes first. Word W 0 moves to 0 W, whose rank is W's among the
// shorter words: never above its old rank, so the moves, in rank order, go in place.
template <int K>
struct RowShift {
  const Ranking& r;
  Lane* counts;
  Rank moved = 0;

  void walk(int i, Rank old_rank, Depth d) {
    if (i == r.plugs - 1) {
      if (moved != old_rank)
        for (int k = 0; k < K; ++k) {
          counts[moved * K + k] = counts[old_rank * K + k];
          counts[old_rank * K + k] = 0;
        }
      ++moved;
      return;
    }
    for (int a = 0; a < letters; ++a) {
      const Letter letter = Letter(a);
      if (!allowed(letter, d)) continue;
      const Depth next = after(d, letter);
      if (r.ways(r.plugs - 2 - i, next) == 0) continue;
      walk(i + 1, old_rank + r.below(r.plugs - 1 - i, d, letter), next);
    }
  }
};

template <int K>
void shift_row(const Ranking& r, Lane* counts) {
  RowShift<K> shift{r, counts};
  shift.walk(0, 0, Depth{});
}


// The counts, zero from the start: the system's own fresh pages, asked for in its large
// pages, whose first touches cost a five-hundredth of the small ones'.
class CountArray {
 public:
  explicit CountArray(std::size_t lanes) : bytes_(std::max<std::size_t>(1, lanes * sizeof(Lane))) {
    void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    madvise(p, bytes_, MADV_HUGEPAGE);
    data_ = static_cast<Lane*>(p);
  }
  CountArray(const CountArray&) = delete;
  CountArray& operator=(const CountArray&) = delete;
  ~CountArray() { munmap(data_, bytes_); }
  Lane* data() { return data_; }
  Lane& operator[](std::size_t i) { return data_[i]; }

 private:
  std::size_t bytes_;
  Lane* data_ = nullptr;
};

int cores_of_this_process() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

// The search for one group of K primes; their residues of the total.
template <int K>
std::array<Lane, K> routes_modulo(int side, bool first_step_right, const Moduli<K>& m,
                                  int threads) {
  const int plugs = side + 1;
  const Ranking r = make_ranking(plugs);
  CountArray counts(static_cast<std::size_t>(r.words()) * K);
  const auto word_with_start_at = [&](int position) {
    std::vector<Letter> w(static_cast<std::size_t>(plugs), empty);
    w[static_cast<std::size_t>(position)] = start_end;
    return rank_of(r, w);
  };
  // The first cell, the start: its route leaves to the right (plug 1) or down (plug 0).
  for (int k = 0; k < K; ++k) counts[word_with_start_at(1) * K + k] = 1;
  if (!first_step_right)
    for (int k = 0; k < K; ++k) counts[word_with_start_at(0) * K + k] = 1;

  // Prefixes dealt out once there are enough of them for the threads.
  int split_at = 1;
  while (split_at < plugs - 2 && r.words() / std::max<Rank>(1, r.ways(plugs - split_at, Depth{})) <
                                     static_cast<Rank>(16 * threads))
    ++split_at;
  std::vector<std::vector<Deferred>> deferred(static_cast<std::size_t>(threads));
  // Each column's plan, the same in every row.
  std::vector<CellPlan> plans;
  for (int column = 0; column < side; ++column)
    plans.push_back(plan_cell(r, {column, true, column + 1 < side}));
  std::barrier sync(threads);

  const auto run = [&](int thread) {
    for (int row = 0; row < side; ++row) {
      for (int column = row == 0 ? 1 : 0; column < side; ++column) {
        if (row + 1 == side && column + 1 == side) break;  // the target: read below
        const Cell cell{column, row + 1 < side, column + 1 < side};
        Share share{thread, threads, column >= split_at ? split_at : 0, 0, 0,
                    &deferred[static_cast<std::size_t>(thread)]};
        share.lowest = r.words() * static_cast<Rank>(thread) / static_cast<Rank>(threads);
        share.highest = r.words() * static_cast<Rank>(thread + 1) / static_cast<Rank>(threads);
        if (threads == 1) share.split_at = 0;
        CellUpdate<K> update{r, plans[static_cast<std::size_t>(column)],
                             counts.data(), m, cell, share};
        update.sliced = threads > 1 && share.split_at == 0;
        update.walk_prefix(0, 0, Depth{});
        sync.arrive_and_wait();
        if (thread == 0)
          for (std::vector<Deferred>& list : deferred) {
            for (const Deferred& d : list) move_block<K>(counts.data(), d.to, d.from, d.length, m);
            list.clear();
          }
        sync.arrive_and_wait();
      }
      if (row + 1 < side && thread == 0) shift_row<K>(r, counts.data());
      sync.arrive_and_wait();
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; ++t) helpers.emplace_back(run, t);
  run(0);
  for (std::thread& t : helpers) t.join();

  // The target: its one plug left is the start's, from the left or from above.
  std::array<Lane, K> found{};
  for (const int position : {side - 1, side}) {
    const Lane* c = counts.data() + word_with_start_at(position) * K;
    add_lanes<K>(found.data(), c, m);
  }
  return found;
}

// The primes just below 2^63, found by Miller and Rabin's test with the first twelve
// primes as witnesses, which decides every number below 3.3 x 10^24.
bool is_prime(std::uint64_t n) {
  __extension__ using Wide = unsigned __int128;
  const auto times = [n](std::uint64_t a, std::uint64_t b) {
    return static_cast<std::uint64_t>(Wide{a} * b % n);
  };
  const auto power = [&](std::uint64_t b, std::uint64_t e) {
    std::uint64_t result = 1;
    for (; e > 0; e >>= 1, b = times(b, b))
      if (e & 1) result = times(result, b);
    return result;
  };
  if (n < 2) return false;
  std::uint64_t odd = n - 1;
  int twos = 0;
  for (; odd % 2 == 0; odd /= 2) ++twos;
  for (const std::uint64_t a : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
    if (n == a) return true;
    if (n % a == 0) return false;
    std::uint64_t x = power(a, odd);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int t = 1; t < twos && composite; ++t) composite = (x = times(x, x)) != n - 1;
    if (composite) return false;
  }
  return true;
}

constexpr Rank lane_bytes = sizeof(Lane);
// One pass holds as many primes' counts as fit here; the others take further passes.
constexpr Rank pass_bytes = 900'000'000;

template <int K>
void search_group(int side, bool first_step_right, const std::uint64_t* primes, int threads,
                  std::uint64_t* residues) {
  Moduli<K> m;
  std::copy(primes, primes + K, m.p.begin());
  const std::array<Lane, K> found = routes_modulo<K>(side, first_step_right, m, threads);
  std::copy(found.begin(), found.end(), residues);
}

constexpr int most_lanes = 6;

void search_group(int lanes, int side, bool first_step_right, const std::uint64_t* primes,
                  int threads, std::uint64_t* residues) {
  switch (lanes) {
    case 1: return search_group<1>(side, first_step_right, primes, threads, residues);
    case 2: return search_group<2>(side, first_step_right, primes, threads, residues);
    case 3: return search_group<3>(side, first_step_right, primes, threads, residues);
    case 4: return search_group<4>(side, first_step_right, primes, threads, residues);
    case 5: return search_group<5>(side, first_step_right, primes, threads, residues);
    default: return search_group<6>(side, first_step_right, primes, threads, residues);
  }
}

}  // namespace

std::vector<std::uint64_t> search_primes(int count) {
  std::vector<std::uint64_t> primes;
  for (std::uint64_t n = (std::uint64_t{1} << 63) - 1; static_cast<int>(primes.size()) < count; n -= 2)
    if (is_prime(n)) primes.push_back(n);
  return primes;
}

int grid_bound_bits(int side) { return (side - 1) * (side - 1); }

int primes_for_bits(int bits) {
  const mpz_class bound = mpz_class(1) << static_cast<mp_bitcnt_t>(bits);
  int count = 0;
  mpz_class product = 1;
  for (const std::uint64_t p : search_primes(bits / 62 + 2)) {
    if (product > bound) break;
    product *= mpz_class(static_cast<unsigned long>(p));
    ++count;
  }
  return count;
}

GridPlan plan_grid_routes(int side) {
  GridPlan plan;
  plan.states = make_ranking(side + 1).words();
  plan.primes = primes_for_bits(grid_bound_bits(side));
  const Rank per_pass = std::max<Rank>(1, pass_bytes / (plan.states * lane_bytes));
  plan.lanes_per_pass = static_cast<int>(std::min<Rank>({per_pass, Rank{most_lanes},
                                                         static_cast<Rank>(plan.primes)}));
  plan.passes = (plan.primes + plan.lanes_per_pass - 1) / plan.lanes_per_pass;
  plan.bytes = plan.states * lane_bytes * static_cast<Rank>(plan.lanes_per_pass);
  return plan;
}

Natural combine_residues(std::span<const std::uint64_t> residues,
                         std::span<const std::uint64_t> primes) {
  mpz_class product = 1;
  for (const std::uint64_t p : primes) product *= mpz_class(static_cast<unsigned long>(p));
  mpz_class total = 0;
  for (std::size_t i = 0; i < primes.size(); ++i) {
    const mpz_class p(static_cast<unsigned long>(primes[i]));
    const mpz_class others = product / p;
    mpz_class inverse;
    const mpz_class rest = others % p;
    mpz_invert(inverse.get_mpz_t(), rest.get_mpz_t(), p.get_mpz_t());
    total += mpz_class(static_cast<unsigned long>(residues[i])) * others * inverse;
  }
  return total % product;
}

constexpr std::string_view letter_names = "0S)(";

std::uint64_t frontier_states(int plugs) { return make_ranking(plugs).words(); }

std::uint64_t rank_of_frontier(const std::string& word) {
  std::vector<Letter> letters_of(word.size());
  for (std::size_t i = 0; i < word.size(); ++i)
    letters_of[i] = Letter(static_cast<int>(letter_names.find(word[i])));
  return rank_of(make_ranking(static_cast<int>(word.size())), letters_of);
}

// Letter by letter, the one whose ranks hold the rank left.
std::string frontier_of_rank(int plugs, std::uint64_t rank) {
  const Ranking r = make_ranking(plugs);
  std::string word;
  Depth d;
  for (int i = 0; i < plugs; ++i) {
    const int left = plugs - 1 - i;
    int a = letters - 1;
    while (a > 0 && (!allowed(Letter(a), d) || r.below(left, d, Letter(a)) > rank)) --a;
    rank -= r.below(left, d, Letter(a));
    word.push_back(letter_names[static_cast<std::size_t>(a)]);
    d = after(d, Letter(a));
  }
  return word;
}

int largest_grid_side() {
  const double memory = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  int side = 2;
  while (side < 30 && static_cast<double>(plan_grid_routes(side + 1).bytes) < 0.8 * memory) ++side;
  return side;
}


Natural grid_routes(int side, bool first_step_right, int threads) {
  if (side == 1) return natural(1);
  // Unless asked, a thread for every 32,768 states at most: on fewer, the waits at the
  // end of each cell cost more than the share saves.
  const GridPlan plan = plan_grid_routes(side);
  if (threads <= 0)
    threads = static_cast<int>(std::clamp<Rank>(plan.states >> 15, 1,
                                                static_cast<Rank>(cores_of_this_process())));
  const std::vector<std::uint64_t> primes = search_primes(plan.primes);
  std::vector<std::uint64_t> residues(primes.size());
  for (int done = 0; done < plan.primes; done += plan.lanes_per_pass) {
    const int lanes = std::min(plan.lanes_per_pass, plan.primes - done);
    search_group(lanes, side, first_step_right, primes.data() + done, threads,
                 residues.data() + done);
  }
  return combine_residues(residues, primes);
}

}  // namespace counts
