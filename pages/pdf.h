// The PDF handout: every page of one program, or of all of them, in one document written
// through cairo, each image embedded losslessly at its own 800 × 600 pixels and marked not
// to be smoothed, with a caption under it.
#pragma once
#include "commands/arguments.h"
#include "pages/pages.h"

#include <span>
#include <string>

// Landscape, in points.
struct PaperSize {
  double width;
  double height;
};
PaperSize paper_size(Paper paper);

// Where the image of every page of a handout lies: its top left corner, in points from
// the top left corner of the page, and the side of one of its pixels in points.
struct ImagePlacement {
  double x;
  double y;
  double pixel;
};
// The same on every handout of one paper, whatever its programs: centred across the page
// (to within a few points), under the top margin.
ImagePlacement place_image(Paper paper);

// Writes the handout to `path` (beside it, then renamed: no partial file is ever left
// under that name). With `contents`, a first page holds the title and a table of contents
// linking to each program's first page. Every program gets a bookmark. The caption font is
// `font_path`, a TrueType file. The same input gives the same bytes. On failure returns
// false and says why in `error`.
bool write_pdf_handout(std::span<const ProgramPages> programs, bool contents, Paper paper,
                       const std::string& font_path, const std::string& path,
                       std::string& error);

// Whether the caption font at `font_path` can be read, before anything is rendered for it;
// false, saying why, when not.
bool can_read_caption_font(const std::string& font_path, std::string& error);
// The document's pages: every program's, and the title page with `contents`.
std::size_t handout_page_count(std::span<const ProgramPages> programs, bool contents);
