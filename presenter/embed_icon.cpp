// embed-icon ICON.png OUT.inc: the menu entry's icon, as make-icon draws it, written as
// the bytes of a C++ array (width, height, each under 256, then RGB row by row), so that the presenter's
// window carries the very icon the menu shows without finding a file at run time.
#include "pages/files.h"
#include "pages/png.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed-icon ICON.png OUT.inc\n");
    return 2;
  }
  RgbImage icon;
  std::string error;
  if (!read_png(argv[1], icon, error) || icon.width > 255 || icon.height > 255) {
    if (error.empty()) error = std::string(argv[1]) + " is too large for a window's icon";
    std::fprintf(stderr, "embed-icon: %s\n", error.c_str());
    return 1;
  }
  std::string text = "// Made by embed-icon from " + std::string(argv[1]) + ".\n" +
                     std::to_string(icon.width) + ", " + std::to_string(icon.height) + ",";
  for (std::size_t i = 0; i < icon.rgb.size(); ++i) {
    text += i % 24 == 0 ? '\n' : ' ';
    text += std::to_string(icon.rgb[i]);
    text += ',';
  }
  text += "\n";
  if (!write_text_file(argv[2], text, error)) {
    std::fprintf(stderr, "embed-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
