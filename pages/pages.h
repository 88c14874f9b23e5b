// The page library: a program run headless into its pages, held in memory, for the
// writers (PNG folders, the HTML index, the PDF handout) and the presenter to share.
// Every page is the Screen exactly as it stood at one advance wait.
#pragma once
#include "programs/registry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int page_width = screen_width;
constexpr int page_height = screen_height;

// A page in its few colours: about a third of its RGB size, and what a presenter
// holding every page of the suite can afford.
struct Page {
  std::vector<std::uint32_t> palette;  // each colour on the page as 0xRRGGBB
  std::vector<std::uint8_t> indices;   // page_width × page_height palette positions, row by row
  std::size_t output_bytes = 0;        // bytes of the run's output written by this wait
};

struct ProgramPages {
  const Program* program = nullptr;
  int status = -1;          // what the program's run function returned
  std::vector<Page> pages;  // one per advance wait, in order
  std::string output;       // its whole standard output, byte for byte
};

// Runs `run` headless with its standard output captured, not passed on: at each advance
// wait, with the page on the Screen, `on_page` gets the bytes written (and flushed) so
// far. `status` is what `run` returned, `output` everything it wrote. False, with `error`
// saying why, when the capture cannot be set up or read back.
bool run_capturing_output(int (*run)(), const std::function<void(std::size_t output_bytes)>& on_page,
                          int& status, std::string& output, std::string& error);

// Runs `program` headless, with no display needed and nothing left set in the
// environment afterwards; its standard output is captured, not passed on. False, with
// `error` saying why, when the capture cannot be set up. `on_page`, if given, gets each
// page's number (from 0) as soon as it is in `rendered.pages`, while the run goes on; its
// palette and indices stay where they are when later pages are added.
bool render_pages(const Program& program, ProgramPages& rendered, std::string& error,
                  const std::function<void(std::size_t page)>& on_page = {});

// Every program of the registry in turn, in its order, into `rendered`: the export of
// everything, the handout and the presenter. `each`, if given, gets each program as
// soon as it is rendered (a writer may let go of its pixels there), and stops the run
// by returning false with `error` set. False, with `error` naming the program, when one
// cannot be rendered or does not end with 0.
bool render_all_programs(
    std::vector<ProgramPages>& rendered, std::string& error,
    const std::function<bool(ProgramPages& program, std::string& error)>& each = {});

// Lets go of the pixels of every page but the last two, for a writer done with them:
// what the index and the presenter's titles read stays (how many pages, the output at
// each, whether the last repeats the one before).
void release_written_pixels(ProgramPages& rendered);

// The page as 8-bit RGB triples, row by row: page_width × page_height × 3 bytes.
std::vector<std::uint8_t> page_rgb(const Page& page);
// What the program wrote before this page's wait and after the previous one's.
std::string output_before(const ProgramPages& rendered, std::size_t page);
// Whether the last page is the page before it again, as a census holds its last sheet
// for one more key while its count is printed.
bool last_page_repeats(const ProgramPages& rendered);
