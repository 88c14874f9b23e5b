// The counts by listing, each through its program's own engine, instantiated for every
// size a listing is feasible for.
#include "programs/census/engine.h"
#include "programs/counts/counting.h"
#include "programs/gridroutes/engine.h"
#include "programs/k6paths/engine.h"

#include <array>
#include <utility>

namespace counts {
namespace {

// The census's observer, for a listing that draws nothing.
struct Uncounted {
  void begin(int /*subset*/) const {}
  void edge(int /*u*/, int /*v*/) const {}
  template <typename Census>
  void examined(const Census& /*census*/, bool /*connected*/) const {}
};

template <int n>
std::uint64_t connected_by_census() {
  census::Census<n> c;
  census::build_edge_table(c);
  Uncounted nobody;
  census::take_census(c, nobody);
  return static_cast<std::uint64_t>(c.connected_count);
}

template <int side>
std::uint64_t routes_by_search(bool first_step_right) {
  gridroutes::SquareGrid<side> g;
  gridroutes::build_adjacency(g);
  if (first_step_right) gridroutes::follow_first_step_only(g);
  gridroutes::find_routes(g, 0, 0, [](int /*depth*/) {});
  return static_cast<std::uint64_t>(g.route_count);
}

template <int n>
std::uint64_t paths_by_search() {
  k6paths::CompletePathSearch<n, n - 1> search;
  k6paths::find_paths(search, 0, 0, [](const auto& /*found*/, int /*depth*/) {});
  return static_cast<std::uint64_t>(search.path_counter);
}

// Entry k is the listing for the size first + k.
template <int first, typename Listing, std::size_t... k>
constexpr auto table_of(std::index_sequence<k...>, Listing listing) {
  return std::array{listing.template operator()<first + static_cast<int>(k)>()...};
}

constexpr auto census_listings = table_of<1>(std::make_index_sequence<8>{},
                                             []<int n>() { return &connected_by_census<n>; });
constexpr auto route_listings = table_of<1>(std::make_index_sequence<7>{},
                                            []<int side>() { return &routes_by_search<side>; });
constexpr auto path_listings = table_of<2>(std::make_index_sequence<10>{},
                                           []<int n>() { return &paths_by_search<n>; });

}  // namespace

std::uint64_t list_connected_graphs(int vertices) {
  return census_listings.at(static_cast<std::size_t>(vertices - 1))();
}

std::uint64_t list_grid_routes(int side, bool first_step_right) {
  return route_listings.at(static_cast<std::size_t>(side - 1))(first_step_right);
}

std::uint64_t list_complete_paths(int vertices) {
  return path_listings.at(static_cast<std::size_t>(vertices - 2))();
}

}  // namespace counts
