// A path as a one-line message quotes it: a name may hold any byte but '/' and NUL, and a
// line break or an escape sequence in it would break the line or the terminal.
#pragma once
#include <string>
#include <string_view>

// PATH with each control character written as \n, \t, \r or \xHH, and '\' as "\\",
// so that what is shown reads back to one name only.
inline std::string shown_path(std::string_view path) {
  constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') shown += "\\\\";
    else if (c == '\n') shown += "\\n";
    else if (c == '\t') shown += "\\t";
    else if (c == '\r') shown += "\\r";
    else if (byte < 0x20 || byte == 0x7f) shown += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
    else shown += c;
  }
  return shown;
}
