// export-pages PROGRAM DIR: runs a program headless and writes each page it waits on
// as DIR/page-01.png, page-02.png, …; the program's standard output passes through.
// export-pages all DIR: every program in turn into DIR/PROGRAM/, its standard output
// into DIR/PROGRAM/stdout.txt, and DIR/index.html showing all of them.
// export-pages PROGRAM|all FILE.pdf [--paper a4|letter]: the same pages as a PDF
// handout, its captions in the label font (kit/font_file.h).
// export-pages PROGRAM|all FILE.html: the browser's presenter of the same pages, alone in
// one file with every page inside it. A folder export writes one beside its pages too.
// Exports into one folder take turns, by the folder's lock, from reading its record to
// writing it back. For the tests of that, GRAPHSHEETS_EXPORT_STOP_AT=POINT stops
// export-pages PROGRAM DIR (SIGSTOP, to be continued) at one of stop_points; "temporary"
// stops any export at each temporary file it makes, before writing into it.
#include "commands/arguments.h"
#include "commands/faults.h"
#include "kit/font_file.h"
#include "pages/export.h"
#include "pages/files.h"
#include "pages/pages.h"
#include "pages/pdf.h"
#include "presenter/present_html.h"
#include "pages/shown_path.h"
#include "programs/standard_output.h"

#include <malloc.h>
#include <signal.h>

#include <array>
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

void report_pages(const char* what, std::size_t pages, const std::string& where) {
  std::fprintf(stderr, "export-pages: %s: %zu page%s in %s\n", what, pages,
               pages == 1 ? "" : "s", shown_path(where).c_str());
}

// The program's report on standard output, as the program itself would write it.
void pass_output_through(const ProgramPages& rendered) {
  const std::string& output = rendered.output;
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0)
    fail(1, std::string(rendered.program->name) + ": cannot write the report: " +
                std::strerror(errno));
}

// Where an export of one program into a folder can be stopped for a test: with its
// pages rendered, before the lock; holding the lock, before the record is read; with
// the record and pages written; with present.html written, before the older export is
// removed.
constexpr const char* stop_points[] = {"rendered", "locked", "pages-written", "presenter-written",
                                       "temporary"};

void stop_here_for_tests(const char* point) {
  static const char* const chosen = std::getenv("GRAPHSHEETS_EXPORT_STOP_AT");
  if (chosen != nullptr && std::strcmp(chosen, point) == 0) raise(SIGSTOP);
}

void say(const std::string& note) {
  if (!note.empty()) std::fprintf(stderr, "export-pages: %s\n", note.c_str());
}

// Waits for the turn to write into `dir`, saying so if another export keeps it long;
// the turn lasts until this process ends.
void take_turn(const std::string& dir) {
  std::string note;
  lock_export_folder(
      dir, [&] { say("waiting for another export into " + shown_path(dir) + " to finish"); },
      note);
  say(note);
}

ProgramPages render_one(const Program& program) {
  ProgramPages rendered;
  std::string error;
  if (!render_pages(program, rendered, error)) fail(1, std::string(program.name) + ": " + error);
  return rendered;
}

// ---- the writers, one for each kind of target ----

void export_all(const fs::path& dir) {
  std::string error;
  check(make_export_folder(dir.string(), error), error);
  std::vector<ProgramPages> exported;
  const bool rendered = render_all_programs(
      exported, error, [&](ProgramPages& program, std::string& why) {
        const fs::path folder = dir / program.program->name;
        if (!make_program_folder(folder.string(), why)) return false;
        take_turn(folder.string());  // held to the end, when the older export is removed
        std::string note;
        const bool written = write_export_folder(program, folder.string(), true, note, why);
        say(note);
        if (!written) return false;
        release_written_pixels(program);
        report_pages(program.program->name, program.pages.size(), folder.string());
        return true;
      });
  check(rendered, error);
  take_turn(dir.string());  // beside an export of one program into the same folder
  check(write_index(exported, dir.string(), error), error);
  check(write_present_html(exported, dir.string(), PageImages::beside_all, error), error);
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
  const ProgramPages rendered = render_one(program);
  stop_here_for_tests(stop_points[0]);
  take_turn(dir.string());
  stop_here_for_tests(stop_points[1]);
  std::string note;
  const bool written = write_export_folder(rendered, dir.string(), false, note, error);
  say(note);
  check(written, error);
  stop_here_for_tests(stop_points[2]);
  check(write_present_html({&rendered, 1}, dir.string(), PageImages::beside_one, error), error);
  stop_here_for_tests(stop_points[3]);
  check(remove_older_export(dir.string(), rendered.pages.size(), false, error), error);
  pass_output_through(rendered);
  report_pages(program.name, rendered.pages.size(), dir.string());
  return rendered.status;
}

int write_folder(const Arguments& a) {
  const fs::path dir = without_missing_detours(a.target);
  if (!a.all) return export_program(*find_program(a.program), dir);
  export_all(dir);
  return 0;
}

// The pages of one program, or of all, for a writer of one file.
std::vector<ProgramPages> render_chosen(const Arguments& a) {
  std::vector<ProgramPages> programs;
  std::string error;
  if (a.all) check(render_all_programs(programs, error), error);
  else programs.push_back(render_one(*find_program(a.program)));
  return programs;
}

// A file written: what it holds, and for one program its report passed through and its
// status.
int report_file(const Arguments& a, const std::vector<ProgramPages>& programs, std::size_t pages) {
  if (a.all) {
    std::fprintf(stderr, "export-pages: all %zu programs, %zu pages, in %s\n", programs.size(),
                 pages, shown_path(a.target).c_str());
    return 0;
  }
  const ProgramPages& one = programs.front();
  pass_output_through(one);
  report_pages(one.program->name, pages, a.target);
  return one.status;
}

int write_handout(const Arguments& a) {
  const std::string font = label_font_path();
  std::string error;
  if (!can_read_caption_font(font, error)) fail(1, label_font_fault("FreeType cannot read it"));
  const std::vector<ProgramPages> programs = render_chosen(a);
  check(write_pdf_handout(programs, a.all, a.paper, font, a.target, error), error);
  return report_file(a, programs, handout_page_count(programs, a.all));
}

int write_presenter_file(const Arguments& a) {
  const std::vector<ProgramPages> programs = render_chosen(a);
  std::string error;
  check(write_present_file(programs, a.target, error), error);
  std::size_t pages = 0;
  for (const ProgramPages& p : programs) pages += p.pages.size();
  return report_file(a, programs, pages);
}

struct Writer {
  TargetKind kind;
  int (*write)(const Arguments& arguments);
};

constexpr std::array<Writer, target_kind_count> writers = {{
    {TargetKind::folder, write_folder},
    {TargetKind::pdf, write_handout},
    {TargetKind::html, write_presenter_file},
}};

const Writer& writer_for(TargetKind kind) { return writers[static_cast<std::size_t>(kind)]; }

static_assert(rows_in_kind_order(writers), "one writer for each kind of target, in its order");

constexpr Takes exporter_takes{.operands = 2, .operand_words = "PROGRAM|all DIR|FILE.pdf|FILE.html",
                                .all = true, .paper = true,
                                .place = "a folder, a FILE.pdf or a FILE.html to write"};

// Pages are 480 kB of pixels each, which glibc would map afresh from the system for
// every page and unmap when freed, and memory fresh from the system costs a page fault
// every 4 kB: a sixth of the time of export-pages all. Taken from the heap and left there
// when freed, the pixels a program's written pages let go of hold the next program's.
void keep_freed_memory_for_reuse() {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  keep_freed_memory_for_reuse();
  hold_closed_standard_output();
  remove_temporary_file_on_signals();
  call_when_temporary_made([] { stop_here_for_tests(stop_points[4]); });
  const std::vector<std::string> words(argv + 1, argv + argc);
  const Reading r = read_arguments(exporter_takes, words);
  refuse_fault({"export-pages", "export-pages", exporter_takes}, r);
  return writer_for(r.arguments.kind).write(r.arguments);
}
