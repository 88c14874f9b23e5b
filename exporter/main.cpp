// export-pages PROGRAM DIR: runs a program headless and writes each page it waits on
// as DIR/page-01.png, page-02.png, …; the program's standard output passes through.
// export-pages all DIR: every program in turn into DIR/PROGRAM/, its standard output
// into DIR/PROGRAM/stdout.txt, and DIR/index.html showing all of them.
#include "pages/files.h"
#include "pages/html.h"
#include "pages/pages.h"
#include "pages/pdf.h"
#include "pages/png.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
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

ProgramPages render(const Program& program) {
  ProgramPages rendered;
  std::string error;
  if (!render_pages(program, rendered, error)) fail(1, std::string(program.name) + ": " + error);
  return rendered;
}

void write_pages(const ProgramPages& rendered, const fs::path& dir) {
  make_folder(dir);
  std::string error;
  if (!write_png_pages(rendered, dir.string(), error)) fail(1, error);
}

void report_pages(const ProgramPages& rendered, const fs::path& dir) {
  const std::size_t pages = rendered.pages.size();
  std::fprintf(stderr, "export-pages: %s: %zu page%s in %s\n", rendered.program->name, pages,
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

void export_all(const fs::path& dir) {
  make_folder(dir);
  std::vector<ProgramPages> exported;
  for (const Program& program : all_programs()) {
    const fs::path folder = dir / program.name;
    make_folder(folder);
    exported.push_back(render(program));
    const ProgramPages& rendered = exported.back();
    if (rendered.status != 0)
      fail(1, std::string(program.name) + " ended with status " + std::to_string(rendered.status));
    write_pages(rendered, folder);
    write_text(folder / "stdout.txt", rendered.output);
    report_pages(rendered, folder);
  }
  const fs::path index = dir / "index.html";
  write_text(index, render_index(exported));
  std::fprintf(stderr, "export-pages: all %zu programs shown in %s\n", exported.size(),
               index.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // FILE.pdf: the PDF handout of the same pages; a folder keeps the PNG pages.
  if (argc >= 3 && names_pdf(argv[2])) return export_handout({argv + 1, argv + argc});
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
  make_folder(dir);
  const ProgramPages rendered = render(*program);
  write_pages(rendered, dir);
  std::fwrite(rendered.output.data(), 1, rendered.output.size(), stdout);
  std::fflush(stdout);
  report_pages(rendered, dir);
  return rendered.status;
}
