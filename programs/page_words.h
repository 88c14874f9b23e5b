// A page's words: one line saying what the page shows, for the index's alternative text
// and the presenter's caption. Each program's folder makes its own from its constants
// and tables, into a fixed buffer: the programs allocate nothing.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

struct PageWords {
  std::array<char, 256> text{};  // the line, with no line break; ends with a 0
  std::size_t length = 0;        // characters in use, the 0 not counted
};

std::string_view words_of(const PageWords& words);

// printf into what is left of the buffer; a line too long for it is cut short.
void append_words(PageWords& words, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// n with a comma between groups of three digits: 4256 as "4,256", -1024 as "-1,024".
std::array<char, 16> group_digits(int n);

// What a count of things is called: "route" and "routes", and the whole set they come
// from, in the plural: "routes that start to the right".
struct Noun {
  const char* one;
  const char* many;
  const char* set;
};

// Items first to last (from 1) of the `total` in the set:
//   "routes 222 to 442 of the 4,256 routes that start to the right"
//   "route 7 of the 4,256 routes …", "all 13 routes …", "the only one of the routes …",
//   and "none of the 4,256 routes …" for an empty share (first > last).
void append_share(PageWords& words, const Noun& noun, int first, int last, int total);

// How many of the `of` items just named have a quality and so are drawn apart:
//   ", 12 of them connected and ringed in red", ", all of them …", ", both of them …",
//   ", none of them connected", and for a single item ", connected and ringed in red" or
//   ", not connected". `quality` is "connected", `shown` " and ringed in red".
void append_how_many(PageWords& words, int with_quality, int of, const char* quality,
                     const char* shown);

// "1 vertex", "19 vertices": the count grouped, then the noun that fits it.
void append_count(PageWords& words, int n, const char* one, const char* many);

// Items first to last (from 1) on each page, when a sheet holds `per_page` of `total`
// and the page breaks right after its last item, so that the page after a full one is
// begun even with nothing left for it: first > last on a page with none.
struct Share {
  int first;
  int last;
};
constexpr Share share_on_page(int page, int per_page, int total) {
  const int first = page * per_page + 1;
  const int last = first + per_page - 1 < total ? first + per_page - 1 : total;
  return {first, last};
}
// The sheets such a run shows: one more than the full ones.
constexpr int sheets_for(int per_page, int total) { return total / per_page + 1; }
