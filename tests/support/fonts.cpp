// Damaged fonts for the tests of the label font's failures.
#include "tests/support/fonts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

std::string with_damaged_glyphs(std::string font) {
  // Big-endian fields of the table directory: the table count at 4, then 16-byte
  // entries from 12 (tag, checksum, offset, length).
  const auto word = [&](std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n && at + i < font.size(); ++i)
      v = v << 8 | static_cast<unsigned char>(font[at + i]);
    return v;
  };
  const std::uint32_t tables = word(4, 2);
  for (std::uint32_t t = 0; t < tables && 12 + 16 * (t + 1) <= font.size(); ++t) {
    const std::size_t entry = 12 + 16 * t;
    if (font.compare(entry, 4, "glyf") != 0) continue;
    const std::size_t offset = std::min<std::size_t>(word(entry + 8, 4), font.size());
    const std::size_t length = std::min<std::size_t>(word(entry + 12, 4), font.size() - offset);
    std::fill_n(font.begin() + static_cast<std::ptrdiff_t>(offset), length, '\xff');
  }
  return font;
}
