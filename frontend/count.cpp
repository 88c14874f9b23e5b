#include "frontend/count.h"

#include "commands/faults.h"
#include "programs/counts/tables.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using counts::CountTable;
using Row = std::vector<std::string>;

bool chosen(const CountTable& t, const CountChoice& choice) {
  return choice.table.empty() || choice.table == t.word;
}

std::string table_words() {
  std::string words;
  for (const CountTable& t : counts::count_tables())
    words += (words.empty() ? "" : ", ") + std::string(t.word);
  return words;
}

// A whole number from 1, no sign, no leading zero, at most two digits: sizes are small.
bool read_size(const std::string& word, int& size) {
  if (word.empty() || word.size() > 2 || word[0] == '0') return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  size = std::stoi(word);
  return true;
}

// Every chosen table must have the size: the range is what they all have.
std::string judge_up_to(const CountChoice& choice, const std::string& value) {
  int lowest = 1, highest = 99;
  for (const CountTable& t : counts::count_tables()) {
    if (!chosen(t, choice)) continue;
    lowest = std::max(lowest, t.first);
    highest = std::min(highest, t.most);
  }
  if (choice.up_to >= lowest && choice.up_to <= highest) return "";
  return "--up-to takes a whole number from " + std::to_string(lowest) + " to " +
         std::to_string(highest) + (choice.table.empty() ? " for every table" : " for " + choice.table) +
         " (not \"" + value + "\")";
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A duration as a person reads it, from microseconds to years.
std::string duration_words(double seconds) {
  constexpr double minute = 60, hour = 3600, day = 86400, year = 365.25 * day;
  if (seconds < 1e-3) return printed("%.0f µs", std::max(1.0, seconds * 1e6));
  if (seconds < 1) return printed("%.1f ms", seconds * 1e3);
  if (seconds < minute) return printed("%.2f s", seconds);
  if (seconds < hour) return printed("%.1f min", seconds / minute);
  if (seconds < day) return printed("%.1f h", seconds / hour);
  if (seconds < year) return printed("%.1f days", seconds / day);
  if (seconds < 1e4 * year) return printed("%.0f years", seconds / year);
  // "2.3e+09" read as 2.3 × 10^9, the mantissa rounded before the power is chosen.
  const std::string e = printed("%.1e", seconds / year);
  const std::size_t at = e.find('e');
  return e.substr(0, at) + " × 10^" + std::to_string(std::stoi(e.substr(at + 1))) + " years";
}

// What the listing looks at for one size: the graphs, or what it finds.
double listing_work(const CountTable& t, int size, const Natural& count) {
  return approximate(t.looked_at != nullptr ? t.looked_at(size) : count);
}

struct Listing {
  double rate = 0;  // what it looks at, a second, at its largest size listed here
  int at = 0;       // that size
};

Row heading(const CountTable& t) {
  Row h{t.size_name, std::string(t.counted) + ", " + t.counted_by, "counted in"};
  if (t.looked_at != nullptr) h.push_back(t.looked_at_column);
  h.insert(h.end(), {"by listing", "listing takes"});
  return h;
}

// One size: counted and timed; listed and timed where it is listed, otherwise the
// listing's time at the rate measured so far.
Row row_of(const CountTable& t, int size, int listed_to, Listing& listing) {
  auto start = std::chrono::steady_clock::now();
  const Natural count = t.count(size);
  Row r{std::to_string(size), decimal(count), duration_words(seconds_since(start))};
  if (t.looked_at != nullptr) r.push_back(t.looked_at_shown(size));
  if (size <= listed_to) {
    start = std::chrono::steady_clock::now();
    const std::uint64_t found = t.list(size);
    const double took = seconds_since(start);
    listing = {listing_work(t, size, count) / std::max(took, 1e-9), size};
    r.insert(r.end(), {std::to_string(found), duration_words(took)});
  } else {
    r.insert(r.end(), {"-", "about " + duration_words(listing_work(t, size, count) / listing.rate)});
  }
  return r;
}

// Right-aligned columns two spaces apart, widths by characters (µ and × are two bytes).
std::string aligned(const std::vector<Row>& rows) {
  const auto width = [](const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(),
                                                  [](char c) { return (c & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const Row& r : rows)
    for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], width(r[i]));
  std::string text;
  for (const Row& r : rows) {
    for (std::size_t i = 0; i < r.size(); ++i)
      text += std::string(widths[i] - width(r[i]) + (i == 0 ? 0 : 2), ' ') + r[i];
    text += "\n";
  }
  return text;
}

std::string table_text(const CountTable& t, const CountChoice& choice) {
  const int last = choice.up_to != 0 ? choice.up_to : t.last;
  const int listed_to = choice.list_too ? t.patient : t.listed;
  std::vector<Row> rows{heading(t)};
  Listing listing;
  for (int size = t.first; size <= last; ++size) rows.push_back(row_of(t, size, listed_to, listing));
  std::string text = std::string(t.title) + "\n" + aligned(rows);
  if (last > listed_to)
    text += "(listing: " + printed("%.3g", listing.rate) + " " + t.unit + " a second at " +
            t.size_name + " = " + std::to_string(listing.at) + " on this machine" +
            (choice.list_too ? ")\n" : "; --list-too lists one size more)\n");
  return text;
}

}  // namespace

std::string judge_count_words(const Arguments& a, CountChoice& choice) {
  choice.list_too = a.list_too;
  if (!a.operands.empty()) {
    choice.table = a.operands[0];
    const auto tables = counts::count_tables();
    if (std::none_of(tables.begin(), tables.end(),
                     [&](const CountTable& t) { return choice.table == t.word; }))
      return unknown_name_line("table", choice.table, table_words());
  }
  if (!a.up_to_given) return "";
  if (!read_size(a.up_to_text, choice.up_to)) choice.up_to = -1;
  return judge_up_to(choice, a.up_to_text);
}

// Each table as soon as it is counted, a blank line between two.
int print_counts(const CountChoice& choice) {
  bool first = true;
  for (const CountTable& t : counts::count_tables()) {
    if (!chosen(t, choice)) continue;
    const std::string text = table_text(t, choice);
    if ((!first && std::fputc('\n', stdout) == EOF) || std::fputs(text.c_str(), stdout) == EOF ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "graphsheets: cannot write the counts: %s\n", std::strerror(errno));
      return 1;
    }
    first = false;
  }
  return 0;
}
