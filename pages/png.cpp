// PNG writing and reading: pages through libdeflate, the rest through libpng.
#include "pages/png.h"

#include "pages/export.h"
#include "pages/files.h"
#include "pages/pages.h"
#include "pages/shown_path.h"

#include <libdeflate.h>
#include <png.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <exception>
#include <thread>
#include <vector>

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

bool write_rgb_rows(std::FILE* file, const std::uint8_t* rgb, int width, int height,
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
  // Mostly white rows that repeat the one above: the "up" filter turns them into
  // zeros, which a fast deflate level packs almost as tightly as the default.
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

// The fewest bits a pixel that can name every colour of the palette.
int index_bits(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// Up to a byte's worth of palette positions, leftmost in the high bits, as PNG stores
// them; a short last byte is padded with zero bits.
template <int bits>
std::uint8_t pack_byte(const std::uint8_t* indices, int count) {
  unsigned byte = 0;
  for (int i = 0; i < 8 / bits; ++i) byte = (byte << bits) | (i < count ? indices[i] : 0u);
  return static_cast<std::uint8_t>(byte);
}

// One row of palette positions packed `bits` to a pixel. Whole bytes take a loop of a
// fixed count the compiler unrolls: packing pixel by pixel cost as much as deflate.
template <int bits>
void pack_row_at(const std::uint8_t* indices, int width, std::uint8_t* packed) {
  constexpr int per_byte = 8 / bits;
  int x = 0;
  for (; x + per_byte <= width; x += per_byte) *packed++ = pack_byte<bits>(indices + x, per_byte);
  if (x < width) *packed = pack_byte<bits>(indices + x, width - x);
}

void pack_row(const std::uint8_t* indices, int width, int bits, std::uint8_t* packed) {
  switch (bits) {
    case 1: return pack_row_at<1>(indices, width, packed);
    case 2: return pack_row_at<2>(indices, width, packed);
    case 4: return pack_row_at<4>(indices, width, packed);
    default: std::copy_n(indices, width, packed);
  }
}

// Big-endian, as every number in a PNG file is.
void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One chunk: its length, its type and data, and the CRC of type and data.
void append_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                  std::size_t size) {
  append_u32(out, static_cast<std::uint32_t>(size));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  append_u32(out, libdeflate_crc32(0, out.data() + type_at, size + 4));
}

// What encoding a page needs and the next page needs again: libdeflate's compressor and
// the buffers of the packed rows and their stream. Made afresh for each page, their
// memory came fresh from the system each time, and its page faults cost about a third
// as much as the compression.
struct PageEncoder {
  std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor{
      libdeflate_alloc_compressor(1), libdeflate_free_compressor};
  std::vector<std::uint8_t> rows, stream;
};

// The rows as PNG stores them before compression, into `rows`: each packed at `bits`
// a pixel behind filter byte 0 (none).
void pack_rows(const Page& page, int bits, std::vector<std::uint8_t>& rows) {
  const std::size_t row_bytes = (static_cast<std::size_t>(page_width) * bits + 7) / 8;
  rows.resize(static_cast<std::size_t>(page_height) * (row_bytes + 1));
  for (std::size_t y = 0; y < static_cast<std::size_t>(page_height); ++y) {
    std::uint8_t* row = rows.data() + y * (row_bytes + 1);
    row[0] = 0;
    pack_row(page.indices.data() + y * page_width, page_width, bits, row + 1);
  }
}

// The rows' zlib stream into `stream`; false when out of memory.
bool compress_rows(PageEncoder& encoder) {
  if (encoder.compressor == nullptr) return false;
  const std::vector<std::uint8_t>& rows = encoder.rows;
  encoder.stream.resize(libdeflate_zlib_compress_bound(encoder.compressor.get(), rows.size()));
  encoder.stream.resize(libdeflate_zlib_compress(encoder.compressor.get(), rows.data(),
                                                 rows.size(), encoder.stream.data(),
                                                 encoder.stream.size()));
  return !encoder.stream.empty();
}

// IHDR's data: the page's size, `bits` a pixel, palette colour type, then deflate,
// filter method 0 and no interlace.
std::vector<std::uint8_t> header_bytes(int bits) {
  std::vector<std::uint8_t> header;
  append_u32(header, page_width);
  append_u32(header, page_height);
  header.insert(header.end(), {static_cast<std::uint8_t>(bits), 3, 0, 0, 0});
  return header;
}

// PLTE's data: red, green and blue of each colour, in the page's order.
std::vector<std::uint8_t> palette_bytes(const Page& page) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t c : page.palette)
    for (const int shift : {16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(c >> shift));
  return bytes;
}

// A page as an indexed-colour PNG with its own palette at the smallest depth its
// colours need: the same pixels as the RGB form, in a third of the bytes and about
// half the time (most pages hold three colours, two bits a pixel). Unfiltered: with
// two bits a pixel the filters find little to take out. False when out of memory.
//
// The chunks are built here and the rows go through libdeflate's level 1 rather than
// libpng and zlib's level 3: callgrind of export-pages all, 960 M instructions with
// zlib, 700 M with libdeflate (27 % fewer), for 508 kB of pages instead of 463 kB,
// still 0.36 of the RGB form. Its levels 2 to 4 cost 795–802 M, level 6 859 M.
bool encode_page(const Page& page, PageEncoder& encoder, std::vector<std::uint8_t>& png) {
  const int bits = index_bits(page.palette.size());
  pack_rows(page, bits, encoder.rows);
  if (!compress_rows(encoder)) return false;
  static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const std::vector<std::uint8_t> header = header_bytes(bits);
  const std::vector<std::uint8_t> colours = palette_bytes(page);
  constexpr std::size_t chunk_frame = 12;  // length, type and CRC
  png.reserve(sizeof signature + 4 * chunk_frame + header.size() + colours.size() +
              encoder.stream.size());
  png.assign(std::begin(signature), std::end(signature));
  append_chunk(png, "IHDR", header.data(), header.size());
  append_chunk(png, "PLTE", colours.data(), colours.size());
  append_chunk(png, "IDAT", encoder.stream.data(), encoder.stream.size());
  append_chunk(png, "IEND", nullptr, 0);
  return true;
}

// A program's pages encoded, each into its own place in `encoded` (empty when out of
// memory): those from `first` on, every `step`-th.
void encode_pages(const ProgramPages& rendered, std::size_t first, std::size_t step,
                  PageEncoder& encoder, std::vector<std::vector<std::uint8_t>>& encoded) {
  for (std::size_t i = first; i < rendered.pages.size(); i += step)
    if (!encode_page(rendered.pages[i], encoder, encoded[i])) encoded[i].clear();
}

// The two threads' encoders, kept from one program to the next for the same reason as
// from page to page: libdeflate's level 1 compressor alone is 200 kB of fresh memory.
std::array<PageEncoder, 2>& program_encoders() {
  static std::array<PageEncoder, 2> encoders;
  return encoders;
}

// A second thread for `work`, or none (not joinable) when the system has none to give.
// It starts with every signal blocked and keeps them so: the handler that removes a
// half-written file runs only in the thread that writes files, where it knows the file.
template <typename Work>
std::thread start_helper(Work work) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  std::thread helper;
  try {
    helper = std::thread(work);
  } catch (const std::exception&) {  // no thread to be had, or no memory for one
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return helper;
}

// Every page of the program encoded in memory, on two threads when the system lends
// one, for the files to be written in order from this one: compression is most of the
// writing, and export-pages all on two cores took 142 ms instead of 149 on one thread
// (the medians of 20 runs each, taking turns), over 0.35 of the bench's RGB export
// instead of 0.38.
std::vector<std::vector<std::uint8_t>> encode_program(const ProgramPages& rendered) {
  std::vector<std::vector<std::uint8_t>> encoded(rendered.pages.size());
  std::thread helper;
  std::array<PageEncoder, 2>& encoders = program_encoders();
  if (encoded.size() > 1)
    helper = start_helper([&] { encode_pages(rendered, 1, 2, encoders[1], encoded); });
  encode_pages(rendered, 0, helper.joinable() ? 2 : 1, encoders[0], encoded);
  if (helper.joinable()) helper.join();
  return encoded;
}

// The file of an encoded page, or the reason there is none.
bool write_encoded_page(const std::string& path, const std::vector<std::uint8_t>& png,
                        std::string& error) {
  if (!png.empty()) return write_bytes_file(path, png.data(), png.size(), error);
  error = "out of memory";
  return false;
}

}  // namespace

bool write_png(const std::string& path, const std::uint8_t* rgb, int width, int height,
               std::string& error) {
  return write_file_atomically(
      path,
      [&](std::FILE* file, std::string& why) {
        return write_rgb_rows(file, rgb, width, height, why);
      },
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

bool write_page_png(const std::string& path, const Page& page, std::string& error) {
  PageEncoder encoder;
  std::vector<std::uint8_t> png;
  if (!encode_page(page, encoder, png)) png.clear();
  return write_encoded_page(path, png, error);
}

std::vector<std::vector<std::uint8_t>> encode_page_files(const ProgramPages& rendered) {
  return encode_program(rendered);
}

bool write_png_pages(const ProgramPages& rendered, const std::string& dir, std::string& error) {
  const std::vector<std::vector<std::uint8_t>> encoded = encode_program(rendered);
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const std::string path = dir + "/" + page_file_name(i + 1);
    std::string why;
    if (!write_encoded_page(path, encoded[i], why)) {
      error = "cannot write " + shown_path(path) + ": " + why;
      return false;
    }
  }
  return true;
}
