// PNG writing and reading through libpng.
#include "pages/png.h"

#include "pages/export.h"
#include "pages/files.h"
#include "pages/pages.h"
#include "pages/shown_path.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Where libpng's output goes, and why it stopped: the system's reason for a write that
// failed, or libpng's own message. Nothing is printed; the caller says what failed.
struct PngSink {
  std::FILE* file;
  std::string error;
};

void write_bytes(png_structp png, png_bytep bytes, png_size_t size) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (std::fwrite(bytes, 1, size, sink->file) != size) {
    sink->error = std::strerror(errno);
    png_error(png, "write failed");
  }
}

void flush_bytes(png_structp png) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  if (std::fflush(sink->file) != 0) {
    sink->error = std::strerror(errno);
    png_error(png, "flush failed");
  }
}

[[noreturn]] void stop_encoding(png_structp png, png_const_charp message) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  if (sink->error.empty()) sink->error = std::string("libpng: ") + message;
  png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

bool write_rows(std::FILE* file, const std::uint8_t* rgb, int width, int height,
                std::string& error) {
  PngSink sink{file, {}};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, stop_encoding, ignore_warning);
  png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    error = sink.error;
    return false;
  }
  png_set_write_fn(png, &sink, write_bytes, flush_bytes);
  // Pages are mostly white, and a row mostly repeats the one above it: the "up" filter
  // turns it into zeros, which a fast deflate level packs almost as tightly as the
  // default settings, at a quarter of the time. Fixed settings, so the same page
  // always gives the same bytes.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, rgb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::string& path, const std::uint8_t* rgb, int width, int height,
               std::string& error) {
  return write_file_atomically(
      path,
      [&](std::FILE* file, std::string& why) { return write_rows(file, rgb, width, height, why); },
      error);
}

bool read_png(const std::string& path, RgbImage& image, std::string& error) {
  png_image png = {};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
    error = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
    error = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

bool write_png_pages(const ProgramPages& rendered, const std::string& dir, std::string& error) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(page_width) * page_height * 3);
  for (std::size_t i = 0; i < rendered.pages.size(); ++i) {
    page_rgb(rendered.pages[i], rgb.data());
    const std::string path = dir + "/" + page_file_name(i + 1);
    std::string why;
    if (!write_png(path, rgb.data(), page_width, page_height, why)) {
      error = "cannot write " + shown_path(path) + ": " + why;
      return false;
    }
  }
  return true;
}
