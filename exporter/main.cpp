// export-pages PROGRAM DIR: runs a program headless and writes each page it waits on
// as DIR/page-01.png, page-02.png, …; the program's standard output passes through.
// export-pages all DIR: every program in turn into DIR/PROGRAM/, its standard output
// into DIR/PROGRAM/stdout.txt, and DIR/index.html showing all of them.
#include "kit/harness.h"
#include "kit/kit.h"
#include "pages/files.h"
#include "pages/headless.h"
#include "pages/html.h"
#include "pages/png.h"
#include "programs/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int status, const std::string& message) {
  std::fprintf(stderr, "export-pages: %s\n", message.c_str());
  std::exit(status);
}

void make_folder(const fs::path& dir) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
    fail(1, "cannot write pages into " + dir.string() + ": it is not a folder");
  fs::create_directories(dir, ec);
  if (ec) fail(1, "cannot create the folder " + dir.string() + ": " + ec.message());
}

void write_page(const fs::path& dir, int page) {
  static std::vector<std::uint8_t> rgb(screen_width * screen_height * 3);
  read_screen_rgb(rgb.data());
  char name[32];
  std::snprintf(name, sizeof name, "page-%02d.png", page);
  const std::string path = (dir / name).string();
  std::string error;
  if (!write_png(path, rgb.data(), screen_width, screen_height, error))
    fail(1, "cannot write " + path + ": " + error);
}

// Runs the program with each page written into dir; returns its status and page count.
int export_pages(const Program& program, const fs::path& dir, int& pages) {
  make_folder(dir);
  pages = 0;
  const int status = run_headless(program.run, [&](int page) {
    write_page(dir, page);
    pages = page;
  });
  std::fflush(stdout);
  return status;
}

void report_pages(const Program& program, int pages, const fs::path& dir) {
  std::fprintf(stderr, "export-pages: %s: %d page%s in %s\n", program.name, pages,
               pages == 1 ? "" : "s", dir.string().c_str());
}

void write_text(const fs::path& path, const std::string& text) {
  std::string error;
  const bool written = write_file_atomically(
      path.string(),
      [&](std::FILE* file, std::string& why) {
        if (std::fwrite(text.data(), 1, text.size(), file) == text.size()) return true;
        why = std::strerror(errno);
        return false;
      },
      error);
  if (!written) fail(1, "cannot write " + path.string() + ": " + error);
}

// The program's pages into dir, and what it writes to standard output into
// dir/stdout.txt: file descriptor 1 points there while it runs.
ExportedProgram export_with_output(const Program& program, const fs::path& dir) {
  make_folder(dir);
  const fs::path path = dir / "stdout.txt";
  ExportedProgram exported{&program, 0, ""};
  int status = 0;
  std::string error;
  const bool written = write_file_atomically(
      path.string(),
      [&](std::FILE* file, std::string&) {
        std::fflush(stdout);
        const int saved = dup(1);
        dup2(fileno(file), 1);
        status = export_pages(program, dir, exported.pages);
        dup2(saved, 1);
        close(saved);
        return true;
      },
      error);
  if (!written) fail(1, "cannot write " + path.string() + ": " + error);
  if (status != 0)
    fail(1, std::string(program.name) + " ended with status " + std::to_string(status));
  exported.output = read_file(path.string());
  return exported;
}

void export_all(const fs::path& dir) {
  make_folder(dir);
  std::vector<ExportedProgram> exported;
  for (const Program& program : all_programs()) {
    exported.push_back(export_with_output(program, dir / program.name));
    report_pages(program, exported.back().pages, dir / program.name);
  }
  const fs::path index = dir / "index.html";
  write_text(index, render_index(exported));
  std::fprintf(stderr, "export-pages: all %zu programs shown in %s\n", exported.size(),
               index.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3)
    fail(2, "usage: export-pages PROGRAM DIR, or export-pages all DIR for every program "
            "(PROGRAM: " + std::string(program_names()) + ")");
  const fs::path dir = argv[2];
  if (std::strcmp(argv[1], "all") == 0) {
    export_all(dir);
    return 0;
  }
  const Program* program = find_program(argv[1]);
  if (program == nullptr)
    fail(2, std::string("unknown program \"") + argv[1] + "\"; the programs are " +
                program_names());
  int pages = 0;
  const int status = export_pages(*program, dir, pages);
  report_pages(*program, pages, dir);
  return status;
}
