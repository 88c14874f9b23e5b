// The counts' three tables, written once: the front end's count command prints them with
// times, the counts' pages draw them without.
#pragma once
#include "programs/counts/natural.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace counts {

// What a table's page shows beside the table: a picture of what its count rests on.
enum class CountPicture { none, frontier, path };

struct CountTable {
  const char* word;         // its name on the command line
  const char* title;        // what is counted
  const char* size_name;    // "N" or "n", in the title's words
  const char* counted;      // the count's column: what it counts
  const char* counted_by;   // … and how
  const char* unit;         // what a listing lists, for its rate
  int first, last, most;    // its sizes: the first, the last by default, the largest there can be
  int listed, patient;      // listed up to this size (a few milliseconds), and with --list-too
  Natural (*count)(int size);
  std::uint64_t (*list)(int size);
  // What a listing looks at, when that is more than what it finds (every graph): its
  // number, the same in the few characters a column has room for, and that column's
  // heading; null and empty for the others.
  Natural (*looked_at)(int size);
  std::string (*looked_at_shown)(int size);
  const char* looked_at_column;
  // Its page: the sizes it shows, and listed, kept to what a few milliseconds count and
  // list (every export draws it); the lines under the table that say how.
  int page_last, page_listed;
  std::array<const char*, 2> page_note;
  CountPicture picture = CountPicture::none;
  // For a count that can take long: the largest size this machine's memory holds, and
  // a size's work (in the units of its time) and memory, to say before it starts.
  int (*most_held)() = nullptr;
  double (*work)(int size) = nullptr;
  double (*memory_bytes)(int size) = nullptr;
};

std::span<const CountTable> count_tables();

}  // namespace counts
