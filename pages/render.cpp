// Running a program headless into pages held in memory.
#include "pages/pages.h"

#include "kit/harness.h"
#include "pages/headless.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The size comes from the file itself, so the descriptor's read and write position is left alone;
// a failed fstat counts as 0 bytes.
std::size_t bytes_in(int fd) {
  struct stat s {};
  return fstat(fd, &s) == 0 ? static_cast<std::size_t>(s.st_size) : 0;
}

// The Screen in its colours; no indices when it has more than 256.
Page capture_page() {
  Page page;
  page.indices.resize(static_cast<std::size_t>(page_width) * page_height);
  std::array<std::uint32_t, 256> palette;
  const int colours = read_screen_indices(page.indices.data(), palette.data());
  // An empty Page stands for failure here: render_pages recognises it by its empty indices.
  if (colours < 0) return {};
  page.palette.assign(palette.begin(), palette.begin() + colours);
  return page;
}

}  // namespace

bool run_capturing_output(int (*run)(), const std::function<void(std::size_t)>& on_page,
                          int& status, std::string& output, std::string& error) {
  // Text still buffered from before the run goes to the real output now; otherwise it would be
  // flushed into the memory file and counted as the program's.
  std::fflush(stdout);
  // In memory, not a file in the temporary folder: a full or missing /tmp cannot cost
  // the run its report, and nothing is left behind whatever ends the process.
  const int fd = memfd_create("graphsheets-output", MFD_CLOEXEC);
  const int saved = fd < 0 ? -1 : dup(1);
  if (fd < 0 || saved < 0 || dup2(fd, 1) < 0) {
    error = std::string("cannot capture the program's output: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    if (saved >= 0) close(saved);
    return false;
  }
  status = run_headless(run, [&](int) { on_page(bytes_in(fd)); });
  // The tail still in the buffer must reach the memory file before descriptor 1 is put back, or it
  // would go to the real output and be missing from `output`.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  output.resize(bytes_in(fd));
  // The writes left the shared file position at the end, so the read names offset 0 explicitly.
  const ssize_t got = pread(fd, output.data(), output.size(), 0);
  close(fd);
  if (got != static_cast<ssize_t>(output.size())) {
    error = "cannot read back the program's output";
    return false;
  }
  return true;
}

// True means the pages were captured, not that the program succeeded: its exit status is left in
// `rendered.status` for the caller to judge.
bool render_pages(const Program& program, ProgramPages& rendered, std::string& error,
                  const std::function<void(std::size_t page)>& on_page) {
  rendered = {};
  rendered.program = &program;
  bool too_many_colours = false;
  // Once one page has too many colours, later pages are still stored but no longer announced, and
  // the failure is reported after the run has ended.
  const auto keep_page = [&](std::size_t output_bytes) {
    Page page = capture_page();
    too_many_colours = too_many_colours || page.indices.empty();
    page.output_bytes = output_bytes;
    rendered.pages.push_back(std::move(page));
    if (on_page && !too_many_colours) on_page(rendered.pages.size() - 1);
  };
  if (!run_capturing_output(program.run, keep_page, rendered.status, rendered.output, error))
    return false;
  if (too_many_colours) {
    error = "a page has more than 256 colours";
    return false;
  }
  return true;
}

// Stops at the first failure, leaving the programs done so far and the failing one in `rendered`.
// A non-zero exit status counts as failure here, and an error from `each` is passed on without the
// program's name.
bool render_all_programs(std::vector<ProgramPages>& rendered, std::string& error,
                         const std::function<bool(ProgramPages&, std::string&)>& each) {
  rendered.clear();
  rendered.reserve(all_programs().size());
  for (const Program& program : all_programs()) {
    rendered.emplace_back();
    ProgramPages& p = rendered.back();
    std::string why;
    if (!render_pages(program, p, why)) {
      error = std::string(program.name) + ": " + why;
      return false;
    }
    if (p.status != 0) {
      error = std::string(program.name) + " ended with status " + std::to_string(p.status);
      return false;
    }
    if (each && !each(p, error)) return false;
  }
  return true;
}

std::vector<std::uint8_t> page_rgb(const Page& page) {
  std::vector<std::uint8_t> rgb(page.indices.size() * 3);
  std::uint8_t* out = rgb.data();
  for (const std::uint8_t index : page.indices) {
    const std::uint32_t c = page.palette[index];
    // The palette holds red in bits 16 to 23, then green, then blue: 0xd8a010 becomes 216, 160,
    // 16.
    out[0] = static_cast<std::uint8_t>(c >> 16);
    out[1] = static_cast<std::uint8_t>(c >> 8);
    out[2] = static_cast<std::uint8_t>(c);
    out += 3;
  }
  return rgb;
}

// Keeps the last two pages' pixels, which last_page_repeats compares: of five pages, 0 to 2 are
// emptied. Adding 2 to `i` rather than subtracting it from the size avoids unsigned wraparound
// with fewer than two pages. Each `output_bytes` stays, so output_before still works.
void release_written_pixels(ProgramPages& rendered) {
  std::vector<Page>& pages = rendered.pages;
  for (std::size_t i = 0; i + 2 < pages.size(); ++i) {
    pages[i].indices = std::vector<std::uint8_t>();  // moved in: the old memory is freed
    pages[i].palette = std::vector<std::uint32_t>();
  }
}

bool last_page_repeats(const ProgramPages& rendered) {
  const std::vector<Page>& pages = rendered.pages;
  if (pages.size() < 2) return false;
  const Page& last = pages.back();
  const Page& before = pages[pages.size() - 2];
  // Equal indices alone are not enough, since another palette would give them other colours.
  return last.indices == before.indices && last.palette == before.palette;
}

// `output_bytes` is a running total, so a page's own text lies between two totals: with 120 and
// then 200, page 1 gets the 80 bytes from offset 120. `page` must be below the number of pages.
std::string output_before(const ProgramPages& rendered, std::size_t page) {
  const std::size_t from = page == 0 ? 0 : rendered.pages[page - 1].output_bytes;
  const std::size_t to = rendered.pages[page].output_bytes;
  return rendered.output.substr(from, to - from);
}
