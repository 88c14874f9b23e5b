// make-icon PROGRAM PAGE X Y SIDE SIZE FILE.png: the suite's icon, drawn by the suite
// itself. Renders PROGRAM's page PAGE (from 1) through the page library, takes the
// SIDE × SIDE square whose top left corner is (X, Y) and shrinks it to SIZE × SIZE,
// each icon pixel the exact area average of the page pixels it covers.
#include "commands/faults.h"
#include "pages/pages.h"
#include "pages/png.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(int status, const std::string& message) {
  std::fprintf(stderr, "make-icon: %s\n", message.c_str());
  std::exit(status);
}

int read_number(const char* text, const char* what) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > 100000)
    fail(2, std::string(what) + " must be a whole number, not \"" + text + "\"");
  return static_cast<int>(value);
}

// Sums, for each of `size` output samples along one axis, the `side` input samples
// weighted by how much of each falls under it: input sample i spans [i·size, (i+1)·size)
// and output sample o spans [o·side, (o+1)·side), so every weight is a whole number and
// the weights of one output sample add up to `side`.
std::vector<long> shrink_axis(const std::vector<long>& in, int side, int size, int stride,
                              int count) {
  std::vector<long> out(static_cast<std::size_t>(size) * count, 0);
  for (int o = 0; o < size; ++o) {
    const long from = static_cast<long>(o) * side, to = from + side;
    for (int i = static_cast<int>(from / size); i < side && static_cast<long>(i) * size < to; ++i) {
      const long start = std::max(from, static_cast<long>(i) * size);
      const long end = std::min(to, static_cast<long>(i + 1) * size);
      for (int k = 0; k < count; ++k)
        out[static_cast<std::size_t>(o) * count + k] +=
            (end - start) * in[static_cast<std::size_t>(i) * stride + k];
    }
  }
  return out;
}

// The square of `rgb` at (x, y), side `side`, shrunk to size × size RGB bytes.
std::vector<std::uint8_t> shrink_square(const std::vector<std::uint8_t>& rgb, int x, int y,
                                        int side, int size) {
  // Rows first: each source row of the square becomes `size` weighted sums.
  std::vector<long> rows(static_cast<std::size_t>(side) * size * 3);
  for (int r = 0; r < side; ++r) {
    std::vector<long> row(static_cast<std::size_t>(side) * 3);
    for (int c = 0; c < side * 3; ++c)
      row[c] = rgb[(static_cast<std::size_t>(y + r) * page_width + x) * 3 + c];
    const std::vector<long> shrunk = shrink_axis(row, side, size, 3, 3);
    std::copy(shrunk.begin(), shrunk.end(), rows.begin() + static_cast<long>(r) * size * 3);
  }
  // Then columns, all at once: one "sample" is a whole shrunk row.
  const std::vector<long> sums = shrink_axis(rows, side, size, size * 3, size * 3);
  const long area = static_cast<long>(side) * side;
  std::vector<std::uint8_t> icon(sums.size());
  for (std::size_t i = 0; i < sums.size(); ++i)
    icon[i] = static_cast<std::uint8_t>((sums[i] + area / 2) / area);
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr Takes takes{.operands = 7, .operand_words = "PROGRAM PAGE X Y SIDE SIZE FILE.png"};
  const Reading reading = read_arguments(takes, std::vector<std::string>(argv + 1, argv + argc));
  refuse_fault({"make-icon", "make-icon", takes}, reading);
  const std::vector<std::string>& operands = reading.arguments.operands;
  const Program* program = find_program(operands[0]);
  const int page = read_number(operands[1].c_str(), "PAGE"), x = read_number(operands[2].c_str(), "X"),
            y = read_number(operands[3].c_str(), "Y"), side = read_number(operands[4].c_str(), "SIDE"),
            size = read_number(operands[5].c_str(), "SIZE");
  if (x + side > page_width || y + side > page_height || side == 0)
    fail(2, "the square at (" + std::to_string(x) + ", " + std::to_string(y) + ") of side " +
                std::to_string(side) + " does not lie on the 800 x 600 page");
  if (size == 0 || size > side) fail(2, "SIZE must be from 1 to SIDE: the icon only shrinks");
  ProgramPages rendered;
  std::string error;
  if (!render_pages(*program, rendered, error)) fail(1, error);
  if (page < 1 || page > static_cast<int>(rendered.pages.size()))
    fail(2, no_such_page_line(program->name, page));
  const std::vector<std::uint8_t> icon =
      shrink_square(page_rgb(rendered.pages[page - 1]), x, y, side, size);
  if (!write_png(operands[6], icon.data(), size, size, error)) fail(1, error);
  return 0;
}
