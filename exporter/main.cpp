// export-pages PROGRAM DIR: runs a program headless and writes each page it waits on
// as DIR/page-01.png, page-02.png, …; the program's standard output passes through.
// export-pages all DIR: every program in turn into DIR/PROGRAM/, its standard output
// into DIR/PROGRAM/stdout.txt, and DIR/index.html showing all of them.
#include "pages/export.h"
#include "pages/files.h"
#include "pages/pages.h"
#include "pages/pdf.h"
#include "pages/png.h"
#include "pages/shown_path.h"
#include "programs/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(int status, const std::string& message) {
  std::fprintf(stderr, "export-pages: %s\n", message.c_str());
  std::exit(status);
}

void check(bool ok, const std::string& error) {
  if (!ok) fail(1, error);
}

void report_pages(const ProgramPages& rendered, const fs::path& dir) {
  const std::size_t pages = rendered.pages.size();
  std::fprintf(stderr, "export-pages: %s: %zu page%s in %s\n", rendered.program->name, pages,
               pages == 1 ? "" : "s", shown_path(dir.string()).c_str());
}

// The program's report on standard output, as the program itself would write it.
void pass_output_through(const ProgramPages& rendered) {
  const std::string& output = rendered.output;
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0)
    fail(1, std::string(rendered.program->name) + ": cannot write the report: " +
                std::strerror(errno));
}

void export_all(const fs::path& dir) {
  std::string error;
  check(make_export_folder(dir.string(), error), error);
  std::vector<ProgramPages> exported;
  const bool rendered = render_all_programs(
      exported, error, [&](const ProgramPages& program, std::string& why) {
        const fs::path folder = dir / program.program->name;
        if (!make_program_folder(folder.string(), why) ||
            !write_export_folder(program, folder.string(), true, why))
          return false;
        report_pages(program, folder);
        return true;
      });
  check(rendered, error);
  check(write_index(exported, dir.string(), error), error);
  for (const ProgramPages& program : exported) {
    const fs::path folder = dir / program.program->name;
    check(remove_older_export(folder.string(), program.pages.size(), true, error), error);
  }
  std::fprintf(stderr, "export-pages: all %zu programs shown in %s\n", exported.size(),
               shown_path((dir / "index.html").string()).c_str());
}

int export_program(const Program& program, const fs::path& dir) {
  std::string error;
  check(make_export_folder(dir.string(), error), error);
  ProgramPages rendered;
  if (!render_pages(program, rendered, error)) fail(1, std::string(program.name) + ": " + error);
  check(write_export_folder(rendered, dir.string(), false, error), error);
  check(remove_older_export(dir.string(), rendered.pages.size(), false, error), error);
  pass_output_through(rendered);
  report_pages(rendered, dir);
  return rendered.status;
}

}  // namespace

int main(int argc, char** argv) {
  hold_closed_standard_output();
  remove_temporary_file_on_signals();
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
  return export_program(*program, dir);
}
