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

// An empty name stands for no table typed, and then every table is chosen.
bool chosen(const CountTable& t, const CountChoice& choice) {
  return choice.table.empty() || choice.table == t.word;
}

std::string table_words() {
  std::string words;
  for (const CountTable& t : counts::count_tables())
    words += (words.empty() ? "" : ", ") + std::string(t.word);
  return words;
}

// A whole number from 1, no sign, no leading zero, at most three digits.
bool read_size(const std::string& word, int& size) {
  if (word.empty() || word.size() > 3 || word[0] == '0') return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  size = std::stoi(word);
  return true;
}

// Every chosen table must have the size: the range is what they all have.
std::string judge_up_to(const CountChoice& choice, const std::string& value) {
  int lowest = 1, highest = 999;
  for (const CountTable& t : counts::count_tables()) {
    if (!chosen(t, choice)) continue;
    lowest = std::max(lowest, t.first);
    highest = std::min(highest, t.most_held != nullptr ? std::min(t.most, t.most_held()) : t.most);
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

// A large number as 2.3 × 10^9 (the mantissa rounded before the power is chosen), one
// below ten thousand with three figures at most: the one notation of times and rates.
// Given as its logarithm, so that no size is too large for it (the graphs on 200
// vertices take 10^5980 years to list).
std::string power_words(double log10_n) {
  double power = std::floor(log10_n);
  double mantissa = std::round(std::pow(10.0, log10_n - power) * 10) / 10;
  if (mantissa >= 10) {
    mantissa = 1;
    power += 1;
  }
  return printed("%.1f", mantissa) + " × 10^" + printed("%.0f", power);
}

std::string number_words(double n) {
  if (n < 1e4) return printed(n < 100 ? "%.3g" : "%.0f", n);
  return power_words(std::log10(n));
}

// "1 year", "2 years", "1.5 days": the unit's plural past one.
std::string in_units(const std::string& amount, const char* unit) {
  return amount + " " + unit + (amount == "1" || amount == "1.0" ? "" : "s");
}

// A duration as a person reads it, from microseconds to years.
std::string duration_words(double seconds) {
  constexpr double minute = 60, hour = 3600, day = 86400, year = 365.25 * day;
  if (seconds < 1e-3) return printed("%.0f µs", std::max(1.0, seconds * 1e6));
  if (seconds < 1) return printed("%.1f ms", seconds * 1e3);
  if (seconds < minute) return printed("%.2f s", seconds);
  if (seconds < hour) return printed("%.1f min", seconds / minute);
  if (seconds < day) return printed("%.1f h", seconds / hour);
  if (seconds < year) return in_units(printed("%.1f", seconds / day), "day");
  return in_units(number_words(seconds / year), "year");
}

std::string duration_words_of_log10(double log10_seconds) {
  if (log10_seconds < 15) return duration_words(std::pow(10.0, log10_seconds));
  return in_units(power_words(log10_seconds - std::log10(365.25 * 86400)), "year");
}

std::string bytes_words(double bytes) {
  if (bytes < 1e9) return printed("%.0f MB", std::max(1.0, bytes / 1e6));
  return printed("%.1f GB", bytes / 1e9);
}

// What the listing looks at for one size, the graphs or what it finds: its logarithm.
double listing_work(const CountTable& t, int size, const Natural& count) {
  return log10_of(t.looked_at != nullptr ? t.looked_at(size) : count);
}

struct Listing {
  double rate = 0;  // what it looks at, a second, at its largest size listed here
  int at = 0;       // that size
};

// The cells must match those of row_of in number and order, the optional column included, because
// aligned takes the number of columns from this row.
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
    listing = {std::pow(10.0, listing_work(t, size, count)) / std::max(took, 1e-9), size};
    r.insert(r.end(), {std::to_string(found), duration_words(took)});
  } else {
    r.insert(r.end(), {"-", "about " + duration_words_of_log10(listing_work(t, size, count) -
                                                               std::log10(listing.rate))});
  }
  return r;
}

// Right-aligned columns two spaces apart, widths by characters (µ and × are two bytes),
// one line a row.
std::vector<std::string> lines_of_aligned(const std::vector<Row>& rows) {
  const auto width = [](const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(),
                                                  [](char c) { return (c & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const Row& r : rows)
    for (std::size_t i = 0; i < r.size(); ++i) widths[i] = std::max(widths[i], width(r[i]));
  std::vector<std::string> lines;
  for (const Row& r : rows) {
    std::string line;
    for (std::size_t i = 0; i < r.size(); ++i)
      line += std::string(widths[i] - width(r[i]) + (i == 0 ? 0 : 2), ' ') + r[i];
    lines.push_back(line + "\n");
  }
  return lines;
}

bool write_out(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "graphsheets: cannot write the counts: %s\n", std::strerror(errno));
    return false;
  }
  return true;
}

// Before a size that takes more than a few seconds: what it will take, from the time
// the size before it took and the work each needs.
constexpr double long_size_seconds = 3;

std::string expected_line(const CountTable& t, int size, double seconds_before) {
  if (t.work == nullptr || size == t.first) return "";
  const double seconds = seconds_before * t.work(size) / t.work(size - 1);
  if (seconds < long_size_seconds) return "";
  std::string line = "(";
  line += t.size_name;
  line += " = " + std::to_string(size) + " takes about " + duration_words(seconds);
  line += " and " + bytes_words(t.memory_bytes(size)) + " here; Ctrl-C ends it)\n";
  return line;
}

// The rows as they come, in columns as wide as the rows so far: all at once for a quick
// table, and once a long size is ahead, each as soon as it is counted, so that the sizes
// done stay on the screen whatever ends the run.
bool print_table(const CountTable& t, const CountChoice& choice) {
  const int last = choice.up_to != 0 ? choice.up_to : t.last;
  const int listed_to = choice.list_too ? t.patient : t.listed;
  std::vector<Row> rows{heading(t)};
  std::size_t shown = 0;  // rows written so far, the heading first
  std::string title = std::string(t.title) + "\n";
  const auto show_rows = [&]() {
    const std::vector<std::string> lines = lines_of_aligned(rows);
    std::string text = title;
    title.clear();
    for (std::size_t i = shown; i < lines.size(); ++i) text += lines[i];
    shown = lines.size();
    return write_out(text);
  };
  Listing listing;
  double took = 0;
  bool streaming = false;
  for (int size = t.first; size <= last; ++size) {
    const std::string expected = expected_line(t, size, took);
    if (!expected.empty()) {
      if (!show_rows() || !write_out(expected)) return false;
      streaming = true;
    }
    const auto start = std::chrono::steady_clock::now();
    rows.push_back(row_of(t, size, listed_to, listing));
    took = seconds_since(start);
    if (streaming && !show_rows()) return false;
  }
  if (!show_rows()) return false;
  if (last <= listed_to) return true;
  return write_out("(listing: " + number_words(listing.rate) + " " + t.unit + " a second at " +
                   t.size_name + " = " + std::to_string(listing.at) + " on this machine" +
                   (choice.list_too ? ")\n"
                                    : "; --list-too lists to " + std::string(t.size_name) +
                                          " = " + std::to_string(t.patient) + ")\n"));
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

// Each table as it is counted, a blank line between two.
int print_counts(const CountChoice& choice) {
  bool first = true;
  for (const CountTable& t : counts::count_tables()) {
    if (!chosen(t, choice)) continue;
    if ((!first && !write_out("\n")) || !print_table(t, choice)) return 1;
    first = false;
  }
  return 0;
}
