// PNG files: exported pages in their own few colours, and 8-bit RGB images (icons, the
// images tests compare).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row by row, three bytes a pixel
};

// Writes to a temporary file beside `path` and renames it, so no half-written page
// is ever left under the final name. On failure returns false and says why in `error`.
bool write_png(const std::string& path, const std::uint8_t* rgb, int width, int height,
               std::string& error);
bool read_png(const std::string& path, RgbImage& image, std::string& error);

// The PNG writer of the page library: each page of `rendered` as DIR/page-01.png,
// page-02.png, …, the folder already there. On failure says which file and why.
struct Page;
struct ProgramPages;
// One page as an indexed-colour PNG, written like write_png.
bool write_page_png(const std::string& path, const Page& page, std::string& error);
bool write_png_pages(const ProgramPages& rendered, const std::string& dir, std::string& error);
// Each page of `rendered` as the bytes of its PNG file, the same write_png_pages writes;
// a page's bytes are empty when there was no memory to encode it.
std::vector<std::vector<std::uint8_t>> encode_page_files(const ProgramPages& rendered);
