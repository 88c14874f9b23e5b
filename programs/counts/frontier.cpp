// Grid routes counted over the frontier of a partial route, cell by cell in row order.
// Between two cells the frontier is side + 1 plugs: the vertical edges down from the
// cells of the row above not yet passed, the vertical edges down from the cells of this
// row already passed, and between them the horizontal edge into the next cell. Each
// plug is empty, or an edge of the partial route; a route's pieces that do not reach the
// start pair their two frontier ends, and since the pieces never cross, the pairs nest
// like brackets: an opening and a closing end. The one piece from the start has a
// single end on the frontier. A frontier state is the plugs, two bits each, and the
// number of partial routes behind it; the last cell takes the routes whose only plug
// left is the start's.
//
// This search draws the counts' page in every export, so its tables are kept small
// enough to stay in the core's cache: keys of 32 bits (16 plugs, a side of 15) and,
// for sides up to 13, counts of 128 bits rather than 256.
#include "programs/counts/counting.h"

#include <cstddef>
#include <vector>

namespace counts {
namespace {

using Key = std::uint32_t;  // plug p in bits 2p and 2p + 1
enum Plug : Key { empty = 0, opening = 1, closing = 2, start_end = 3 };

Plug plug_at(Key key, int position) { return static_cast<Plug>((key >> (2 * position)) & 3); }

Key with_plug(Key key, int position, Plug plug) {
  const int shift = 2 * position;
  return (key & ~(Key{3} << shift)) | (Key{plug} << shift);
}

// The closing end paired with the opening one at `position`, or the other way round:
// the brackets between them balance; the start's end is no bracket.
int partner_of(Key key, int position) {
  const int step = plug_at(key, position) == opening ? 1 : -1;
  int depth = 0;
  for (int p = position;; p += step) {
    const Plug plug = plug_at(key, p);
    if (plug == opening) depth += step;
    if (plug == closing) depth -= step;
    if (depth == 0) return p;
  }
}

__extension__ using Wide = unsigned __int128;

void add_count(Wide& sum, Wide n) { sum += n; }
void add_count(Natural& sum, const Natural& n) { add_to(sum, n); }

// A state's key beside where its routes are, so that a probe reads one slot only.
struct Slot {
  Key key;
  std::uint32_t index;  // into routes, + 1; 0 for a free slot
};

// The states between two cells, their keys hashed into slots by open addressing. They
// are as many as the side allows (at most 7,220 at 10, 52,648 at 12, 393,876 at 14),
// so the tables grow as they fill rather than being sized for the largest side.
template <typename Count>
struct States {
  std::vector<Key> keys;
  std::vector<Count> routes;
  std::vector<Slot> slots;
  std::vector<std::size_t> taken;  // the slots in use, to free them alone
  int slot_bits = 0;               // 2^slot_bits slots
};

// The product's top bits: the ones every bit of the key has stirred.
std::size_t slot_of(Key key, int slot_bits) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - slot_bits));
}

template <typename Count>
void add_state(States<Count>& s, Key key, const Count& routes) {
  const std::size_t mask = s.slots.size() - 1;
  for (std::size_t i = slot_of(key, s.slot_bits);; i = (i + 1) & mask) {
    Slot& slot = s.slots[i];
    if (slot.index == 0) {
      s.keys.push_back(key);
      s.routes.push_back(routes);
      slot = {key, static_cast<std::uint32_t>(s.keys.size())};
      s.taken.push_back(i);
      return;
    }
    if (slot.key == key) {
      add_count(s.routes[slot.index - 1], routes);
      return;
    }
  }
}

// Room for twice as many states as there were (each leaves at most two), at most two
// thirds of the slots in use: the fewer the slots, the more of them stay in the cache,
// and at 10 x 10 three times the states took two thirds of the time of four times.
// Slots of the same number are freed one by one: most are free already.
template <typename Count>
void clear_for(States<Count>& s, std::size_t previous) {
  s.keys.clear();
  s.routes.clear();
  int bits = 4;
  while ((std::size_t{1} << bits) < 3 * previous) ++bits;
  if (bits == s.slot_bits) {
    for (const std::size_t i : s.taken) s.slots[i].index = 0;
  } else {
    s.slot_bits = bits;
    s.slots.assign(std::size_t{1} << bits, Slot{0, 0});
  }
  s.taken.clear();
}

struct Cell {
  int left, up;  // the positions of the plugs into the cell; they become down and right
  bool down_open, right_open;  // whether the grid goes on that way
};

// A cell a route passes through or misses, the start and the target aside: the states
// it leaves behind for one state in front of it.
template <typename Emit>
void pass_cell(Key key, const Cell& c, Emit emit) {
  const Plug l = plug_at(key, c.left), u = plug_at(key, c.up);
  const Key bare = with_plug(with_plug(key, c.left, empty), c.up, empty);
  if (l == empty && u == empty) {
    emit(bare);  // missed
    if (c.down_open && c.right_open)
      emit(with_plug(with_plug(bare, c.left, opening), c.up, closing));  // a new piece
    return;
  }
  if (l == empty || u == empty) {  // passed through, on the way it came
    const Plug p = l == empty ? u : l;
    if (c.down_open) emit(with_plug(bare, c.left, p));
    if (c.right_open) emit(with_plug(bare, c.up, p));
    return;
  }
  if (l == opening && u == closing) return;  // the piece would close on itself
  if (l == closing && u == opening) {  // two pieces become one; their far ends pair
    emit(bare);
    return;
  }
  // The piece that ends here on the side of the start's end, or on its inner side,
  // hands its far end the role of this one's.
  if (l == start_end || u == start_end) {
    const int bracket = l == start_end ? c.up : c.left;
    emit(with_plug(bare, partner_of(key, bracket), start_end));
    return;
  }
  // Two openings (or two closings) meet: the inner one's partner now opens (closes).
  const int inner = l == opening ? c.up : c.left;
  emit(with_plug(bare, partner_of(key, inner), l));
}

template <typename Count>
Count routes_over_frontier(int side, bool first_step_right) {
  States<Count> now, next;
  clear_for(now, 1);
  add_state(now, 0, Count{1});
  Count found{};
  for (int row = 0; row < side; ++row) {
    for (int column = 0; column < side; ++column) {
      const Cell c{column, column + 1, row + 1 < side, column + 1 < side};
      clear_for(next, now.keys.size());
      for (std::size_t i = 0; i < now.keys.size(); ++i) {
        const Key key = now.keys[i];
        const Count& routes = now.routes[i];
        const auto emit = [&next, &routes](Key k) { add_state(next, k, routes); };
        if (row == 0 && column == 0) {
          emit(with_plug(key, c.up, start_end));
          if (!first_step_right) emit(with_plug(key, c.left, start_end));
        } else if (row + 1 == side && column + 1 == side) {
          const Plug l = plug_at(key, c.left), u = plug_at(key, c.up);
          if ((l == start_end) != (u == start_end) &&
              with_plug(with_plug(key, c.left, empty), c.up, empty) == 0)
            add_count(found, routes);
        } else {
          pass_cell(key, c, emit);
        }
      }
      std::swap(now, next);
    }
    // The next row's first cell has no plug from the left: every plug moves one on.
    for (Key& key : now.keys) key <<= 2;
  }
  return found;
}

}  // namespace

// The search only adds, so with 128-bit counts every sum is right modulo 2^128, and
// so is the total: exact where the total is below 2^128, up to the side of 13
// (6.5 x 10^34 routes; 14 has 6.9 x 10^40).
Natural grid_routes(int side, bool first_step_right) {
  if (side == 1) return natural(1);
  if (side > 13) return routes_over_frontier<Natural>(side, first_step_right);
  const Wide routes = routes_over_frontier<Wide>(side, first_step_right);
  const auto low = static_cast<std::uint64_t>(routes), high = static_cast<std::uint64_t>(routes >> 64);
  return Natural{{low, high, 0, 0}};
}

}  // namespace counts
