// The PDF handout through cairo's PDF surface, written into memory and then to its file.
#include "pages/pdf.h"

#include "pages/files.h"
#include "pages/shown_path.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifndef GRAPHSHEETS_VERSION
#error "GRAPHSHEETS_VERSION is set by CMake from the project's version"
#endif

namespace {

// The page's furniture, in points.
constexpr double margin = 36;
constexpr double caption_gap = 12;   // between the image and the caption's first line
constexpr double name_size = 14;     // the program's name, first in its caption
constexpr double name_leading = 18;
constexpr double text_size = 11;     // every other line
constexpr double text_leading = 14;
// Every handout's image is the same size, 600 × 450 points: three quarters of a point a
// page pixel, one dot at 96 dpi. Its corners lie on whole multiples of 3 points (4 dots
// at 96 dpi), so that at that resolution each page pixel falls on exactly one dot.
constexpr double pixel_side = 0.75;
constexpr double corner_step = 3;
static_assert(margin / corner_step == static_cast<int>(margin / corner_step),
              "the image's top lies on the top margin");

constexpr const char* creator = "graphsheets " GRAPHSHEETS_VERSION;

std::vector<std::string> report_lines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = std::min(output.find('\n', start), output.size());
    lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The caption of one page: a name line (the name, then its description), the page line,
// and on the last page its report.
struct Caption {
  std::string name;
  std::string description;
  std::string page;
  std::vector<std::string> report;
};

Caption make_caption(const ProgramPages& rendered, std::size_t page) {
  Caption caption{rendered.program->name, rendered.program->description,
                  "page " + std::to_string(page + 1) + " of " +
                      std::to_string(rendered.pages.size()),
                  {}};
  if (page + 1 == rendered.pages.size()) {
    caption.report = report_lines(rendered.output);
    if (!caption.report.empty()) caption.report.front().insert(0, "report: ");
  }
  return caption;
}

// ---- drawing ----

struct Document {
  cairo_surface_t* surface;
  cairo_t* cr;
  PaperSize size;
  ImagePlacement image;
};

void show_text_at(cairo_t* cr, double x, double baseline, double size, const std::string& text) {
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, text.c_str());
}

double text_width(cairo_t* cr, double size, const std::string& text) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// The page's pixels as a cairo image, which the surface keeps for as long as it needs it.
cairo_surface_t* make_image(const Page& page) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page_width, page_height);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < page_height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const std::uint8_t* indices = &page.indices[static_cast<std::size_t>(y) * page_width];
    for (int x = 0; x < page_width; ++x) row[x] = page.palette[indices[x]];
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// Pages repeat (census5-summary shows census5's sheets): the same pixels under the same
// identifier are embedded once and drawn wherever they recur. Pages are told apart by
// their content itself, never by a hash alone.
struct ImageIds {
  std::vector<const Page*> seen;
};

bool same_page(const Page& a, const Page& b) {
  if (a.palette == b.palette && a.indices == b.indices) return true;
  if (a.indices.size() != b.indices.size()) return false;
  for (std::size_t i = 0; i < a.indices.size(); ++i)
    if (a.palette[a.indices[i]] != b.palette[b.indices[i]]) return false;
  return true;
}

std::string image_id(ImageIds& ids, const Page& page) {
  std::size_t k = 0;
  while (k < ids.seen.size() && !same_page(*ids.seen[k], page)) ++k;
  if (k == ids.seen.size()) ids.seen.push_back(&page);
  return "graphsheets-page-" + std::to_string(k);
}

// A thin grey frame just outside the image shows where the page ends, its borders being
// white: one page pixel wide, so at 96 dpi one whole dot on each of the four sides. Its
// sides are filled rectangles, not strokes, so that no renderer's adjustment of strokes
// to its dots moves one. A renderer that rounds the far edges of an image or a fill up
// (poppler's Splash does) spreads each one dot further right and down: the top and left
// sides go under the image, which covers what spreads of them onto it, and the bottom
// and right sides over it, covering what spreads of the image onto them.
enum class FrameSides { top_left, bottom_right };

void draw_frame(Document& doc, FrameSides sides) {
  const double side = doc.image.pixel, x = doc.image.x, y = doc.image.y;
  const double width = page_width * doc.image.pixel, height = page_height * doc.image.pixel;
  cairo_save(doc.cr);
  cairo_set_source_rgb(doc.cr, 0.6, 0.6, 0.6);
  if (sides == FrameSides::top_left) {
    cairo_rectangle(doc.cr, x - side, y - side, width + 2 * side, side);  // with both corners
    cairo_rectangle(doc.cr, x - side, y, side, height);
  } else {
    cairo_rectangle(doc.cr, x - side, y + height, width + 2 * side, side);  // with both corners
    cairo_rectangle(doc.cr, x + width, y, side, height);
  }
  cairo_fill(doc.cr);
  cairo_restore(doc.cr);
}

void draw_image(Document& doc, const Page& page, ImageIds& ids) {
  cairo_surface_t* image = make_image(page);
  const std::string id = image_id(ids, page);
  auto* copy = static_cast<unsigned char*>(std::malloc(id.size()));
  std::memcpy(copy, id.data(), id.size());
  cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_UNIQUE_ID, copy, id.size(), std::free, copy);
  cairo_save(doc.cr);
  cairo_translate(doc.cr, doc.image.x, doc.image.y);
  cairo_scale(doc.cr, doc.image.pixel, doc.image.pixel);
  cairo_set_source_surface(doc.cr, image, 0, 0);
  // Nearest neighbour: the image is marked /Interpolate false, every pixel a sharp square.
  cairo_pattern_set_filter(cairo_get_source(doc.cr), CAIRO_FILTER_NEAREST);
  // Painted whole, with no clip around it: a renderer then lays its first pixel on the dot
  // where the image begins, not on part of one.
  cairo_paint(doc.cr);
  cairo_restore(doc.cr);
  cairo_surface_destroy(image);
}

void draw_caption(Document& doc, const Caption& caption) {
  const double x = doc.image.x;
  double baseline = doc.image.y + page_height * doc.image.pixel + caption_gap + name_size;
  show_text_at(doc.cr, x, baseline, name_size, caption.name);
  show_text_at(doc.cr, x + text_width(doc.cr, name_size, caption.name + "  "), baseline,
               text_size, caption.description);
  baseline += text_leading + (name_leading - text_leading);
  show_text_at(doc.cr, x, baseline, text_size, caption.page);
  for (const std::string& line : caption.report) {
    baseline += text_leading;
    show_text_at(doc.cr, x, baseline, text_size, line);
  }
}

// Each program's first page is a destination named after the program.
std::string destination(const Program& program) {
  return "dest='" + std::string(program.name) + "'";
}

std::size_t page_count(std::span<const ProgramPages> programs) {
  std::size_t pages = 0;
  for (const ProgramPages& p : programs) pages += p.pages.size();
  return pages;
}

// The title page: what the handout is, then one line per program linking to its first
// page, numbered as the document counts its pages (the title page being 1).
void draw_contents(Document& doc, std::span<const ProgramPages> programs) {
  cairo_t* cr = doc.cr;
  const double right = doc.size.width - margin;
  double baseline = margin + 40;
  show_text_at(cr, margin, baseline, 28, "graphsheets");
  baseline += 26;
  show_text_at(cr, margin, baseline, 13,
               "Elementary graph theory in " + std::to_string(programs.size()) +
                   " small programs: every page they show, " +
                   std::to_string(page_count(programs)) + " in all, with captions");
  baseline += 40;
  show_text_at(cr, margin, baseline, 16, "Contents");
  baseline += 8;
  double name_column = 0;
  for (const ProgramPages& p : programs)
    name_column = std::max(name_column, text_width(cr, text_size, std::string(p.program->name) + "    "));
  std::size_t first_page = 2;
  for (const ProgramPages& p : programs) {
    baseline += 20;
    // A link to the page number, which lies ahead, would be left out by cairo 1.16 (it
    // resolves such links only to pages already written): a named destination instead.
    const std::string page = "page " + std::to_string(first_page);
    const std::string link = "rect=[" + std::to_string(margin) + " " +
                             std::to_string(baseline - text_size) + " " +
                             std::to_string(right - margin) + " " +
                             std::to_string(text_size * 1.4) + "] " +
                             destination(*p.program);
    cairo_tag_begin(cr, CAIRO_TAG_LINK, link.c_str());
    show_text_at(cr, margin, baseline, text_size, p.program->name);
    show_text_at(cr, margin + name_column, baseline, text_size, p.program->description);
    show_text_at(cr, right - text_width(cr, text_size, page), baseline, text_size, page);
    cairo_tag_end(cr, CAIRO_TAG_LINK);
    first_page += p.pages.size();
  }
  cairo_show_page(cr);
}

void draw_program(Document& doc, const ProgramPages& rendered, ImageIds& ids) {
  const std::string name = "name='" + std::string(rendered.program->name) + "'";
  cairo_tag_begin(doc.cr, CAIRO_TAG_DEST, name.c_str());
  cairo_tag_end(doc.cr, CAIRO_TAG_DEST);
  cairo_pdf_surface_add_outline(doc.surface, CAIRO_PDF_OUTLINE_ROOT, rendered.program->name,
                                destination(*rendered.program).c_str(),
                                cairo_pdf_outline_flags_t{});
  for (std::size_t page = 0; page < rendered.pages.size(); ++page) {
    draw_frame(doc, FrameSides::top_left);
    draw_image(doc, rendered.pages[page], ids);
    draw_frame(doc, FrameSides::bottom_right);
    draw_caption(doc, make_caption(rendered, page));
    cairo_show_page(doc.cr);
  }
}

void set_metadata(cairo_surface_t* surface, std::span<const ProgramPages> programs,
                  bool contents) {
  const std::string title = contents ? std::string("graphsheets: every page of the programs")
                                     : std::string(programs.front().program->name);
  const std::string subject = contents ? std::string("Elementary graph theory in small programs, "
                                                     "every page with its caption")
                                       : std::string(programs.front().program->description);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, subject.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator);
  // The same pages must give the same bytes. cairo 1.16 stamps the document with the
  // time its surface was made (/CreationDate in the document information) and writes no
  // /ID in the trailer; an empty creation date leaves the stamp out altogether (a fixed
  // one would be written without its "D:" prefix by this version), so nothing in the
  // file depends on when or where it was written.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// ---- the caption font ----

FT_Library freetype() {
  // One for the process: cairo keeps its fonts cached beyond any one document.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return library;
}

void done_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* load_font(const std::string& path, std::string& error) {
  FT_Library library = freetype();
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    error = "cannot read the caption font " + shown_path(path) + " (a TrueType file)";
    return nullptr;
  }
  cairo_font_face_t* font = cairo_ft_font_face_create_for_ft_face(face, 0);
  static const cairo_user_data_key_t key{};
  if (cairo_font_face_set_user_data(font, &key, face, done_face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font);
    FT_Done_Face(face);
    error = "out of memory";
    return nullptr;
  }
  return font;
}

bool render_pdf(std::span<const ProgramPages> programs, bool contents, Paper paper,
                cairo_font_face_t* font, std::string& bytes, std::string& error) {
  Document doc{nullptr, nullptr, paper_size(paper), place_image(paper)};
  doc.surface = cairo_pdf_surface_create_for_stream(append_bytes, &bytes, doc.size.width,
                                                    doc.size.height);
  set_metadata(doc.surface, programs, contents);
  doc.cr = cairo_create(doc.surface);
  cairo_set_font_face(doc.cr, font);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(doc.cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(doc.cr, 0, 0, 0);
  if (contents) draw_contents(doc, programs);
  ImageIds ids;
  for (const ProgramPages& rendered : programs) draw_program(doc, rendered, ids);
  cairo_destroy(doc.cr);
  cairo_surface_finish(doc.surface);
  const cairo_status_t status = cairo_surface_status(doc.surface);
  cairo_surface_destroy(doc.surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = std::string("cairo: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace

PaperSize paper_size(Paper paper) {
  // A4 in whole points, as viewers and printers name it; Letter is 11 × 8.5 inches.
  return paper == Paper::letter ? PaperSize{792, 612} : PaperSize{842, 595};
}

ImagePlacement place_image(Paper paper) {
  const PaperSize size = paper_size(paper);
  const double x = std::floor((size.width - pixel_side * page_width) / 2 / corner_step) * corner_step;
  return {x, margin, pixel_side};
}

bool write_pdf_handout(std::span<const ProgramPages> programs, bool contents, Paper paper,
                       const std::string& font_path, const std::string& path,
                       std::string& error) {
  cairo_font_face_t* font = load_font(font_path, error);
  if (font == nullptr) return false;
  std::string bytes;
  const bool rendered = render_pdf(programs, contents, paper, font, bytes, error);
  cairo_font_face_destroy(font);
  if (!rendered) return false;
  std::string why;
  const bool written = write_text_file(path, bytes, why);
  if (!written) error = "cannot write " + shown_path(path) + ": " + why;
  return written;
}

bool can_read_caption_font(const std::string& font_path, std::string& error) {
  cairo_font_face_t* font = load_font(font_path, error);
  if (font == nullptr) return false;
  cairo_font_face_destroy(font);
  return true;
}

std::size_t handout_page_count(std::span<const ProgramPages> programs, bool contents) {
  return page_count(programs) + (contents ? 1 : 0);
}
