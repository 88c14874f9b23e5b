// export-pages PROGRAM DIR: runs a program headless and writes each page it waits on
// as DIR/page-01.png, page-02.png, …; the program's standard output passes through.
#include "kit/harness.h"
#include "kit/kit.h"
#include "tools/headless.h"
#include "tools/png.h"
#include "tools/programs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The calls below pass 2 for a bad command line and 1 for a file that cannot be written. std::exit
// skips the destructors of the callers' locals.
[[noreturn]] void fail(int status, const std::string& message) {
  std::fprintf(stderr, "export-pages: %s\n", message.c_str());
  std::exit(status);
}

std::string program_names() {
  std::string names;
  for (const Program& p : all_programs()) names += std::string(names.empty() ? "" : ", ") + p.name;
  return names;
}

void make_folder(const std::filesystem::path& dir) {
  std::error_code ec;
  if (std::filesystem::exists(dir, ec) && !std::filesystem::is_directory(dir, ec))
    fail(1, "cannot write pages into " + dir.string() + ": it is not a folder");
  // An existing folder leaves ec clear, so a second export into it goes ahead; missing parents are
  // created too.
  std::filesystem::create_directories(dir, ec);
  if (ec) fail(1, "cannot create the folder " + dir.string() + ": " + ec.message());
}

void write_page(const std::filesystem::path& dir, int page) {
  // Three bytes a pixel, allocated at the first page and overwritten by each later one.
  static std::vector<std::uint8_t> rgb(screen_width * screen_height * 3);
  read_screen_rgb(rgb.data());
  char name[32];
  // At least two digits: page 3 gives page-03.png, page 100 gives page-100.png.
  std::snprintf(name, sizeof name, "page-%02d.png", page);
  const std::string path = (dir / name).string();
  std::string error;
  if (!write_png(path, rgb.data(), screen_width, screen_height, error))
    fail(1, "cannot write " + path + ": " + error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail(2, "usage: export-pages PROGRAM DIR (PROGRAM: " + program_names() + ")");
  const Program* program = find_program(argv[1]);
  if (program == nullptr)
    fail(2, std::string("unknown program \"") + argv[1] + "\"; the programs are " +
                program_names());
  const std::filesystem::path dir = argv[2];
  make_folder(dir);
  int pages = 0;
  // Numbers rise from 1, so the last one seen is also the count; it stays 0 if the program never
  // waits.
  const int status = run_headless(program->run, [&](int page) {
    write_page(dir, page);
    pages = page;
  });
  // Flushed first so that the program's buffered output comes before the summary when both streams
  // share a terminal.
  std::fflush(stdout);
  std::fprintf(stderr, "export-pages: %s: %d page%s in %s\n", program->name, pages,
               pages == 1 ? "" : "s", dir.string().c_str());
  return status;
}
