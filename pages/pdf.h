// The PDF handout: every page of one program, or of all of them, in one document written
// through cairo, each image embedded losslessly at its own 800 × 600 pixels and marked not
// to be smoothed, with a caption under it.
#pragma once
#include "pages/pages.h"

#include <span>
#include <string>
#include <string_view>

enum class Paper { a4, letter };

// Landscape, in points.
struct PaperSize {
  double width;
  double height;
};
PaperSize paper_size(Paper paper);
// "a4" or "letter"; false for anything else.
bool find_paper(std::string_view name, Paper& paper);

// Where the image of every page of a handout lies: its top left corner, in points from
// the top left corner of the page, and the side of one of its pixels in points.
struct ImagePlacement {
  double x;
  double y;
  double pixel;
};
// The largest image that fits above the tallest caption of `programs`.
ImagePlacement place_image(Paper paper, std::span<const ProgramPages> programs);

// Writes the handout to `path` (beside it, then renamed: no partial file is ever left
// under that name). With `contents`, a first page holds the title and a table of contents
// linking to each program's first page. Every program gets a bookmark. The caption font is
// `font_path`, a TrueType file. The same input gives the same bytes. On failure returns
// false and says why in `error`.
bool write_pdf_handout(std::span<const ProgramPages> programs, bool contents, Paper paper,
                       const std::string& font_path, const std::string& path,
                       std::string& error);

// Whether `path` names a PDF file (it ends in ".pdf", in any case) rather than a folder.
bool names_pdf(std::string_view path);
// export-pages PROGRAM|all FILE.pdf [--paper a4|letter], `args` starting at PROGRAM:
// the whole command, its messages included, reading times.ttf from the working folder.
// Returns the exit status.
int export_handout(std::span<char* const> args);
