// The PDF handout as a reader meets it: written by the real export-pages and read back
// with poppler's own tools (pdfimages, pdfinfo, pdftotext, pdftoppm, pdftocairo, pdftohtml), each run
// with its arguments as they stand, no shell between; and the errors a user can meet.
#include "pages/pdf.h"
#include "programs/registry.h"
#include "tests/support/exports.h"
#include "tests/support/pages.h"
#include "tests/support/pictures.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string bin = BIN_DIR;
const std::string run_dir = RUN_DIR;

// ---- running tools ----

CommandResult run_tool(const std::vector<std::string>& args, const std::string& dir = run_dir) {
  return run_command(args, {.folder = dir});
}

CommandResult export_pages(const std::vector<std::string>& args, const std::string& dir = run_dir) {
  std::vector<std::string> command{bin + "/export-pages"};
  command.insert(command.end(), args.begin(), args.end());
  return run_tool(command, dir);
}

// ---- what the handout must hold ----

// Each program's pages and the last caption's report as text is read back, its spaces
// collapsed; made from the registry's waits and reports.
struct Expected {
  const char* name;
  int pages;
  std::string report;
};

std::vector<Expected> expected_programs() {
  std::vector<Expected> programs;
  for (const Program& p : all_programs()) {
    const std::string report = collapse_spaces(std::string(p.report));
    programs.push_back({p.name, p.waits, report.empty() ? "" : "report: " + report});
  }
  return programs;
}

const std::vector<Expected> expected = expected_programs();

// The pages of every program; the handout of them all adds its title page.
int count_program_pages() {
  int pages = 0;
  for (const Expected& e : expected) pages += e.pages;
  return pages;
}
const int program_pages = count_program_pages();

// The document page of a program's page `page` (from 0) in the handout of all of them.
int document_page(const std::string& name, int page) {
  int first = 2;
  for (const Expected& e : expected) {
    if (e.name == name) return first + page;
    first += e.pages;
  }
  ADD_FAILURE() << "no program " << name;
  return 0;
}

std::string description_of(const char* name) { return find_program(name)->description; }

std::string page_name(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02d.png", page);
  return name;
}

// Text compares once read back with its runs of white space as one space (collapse_spaces).
std::vector<std::string> split_pages(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t start = 0, end;
  while ((end = text.find('\f', start)) != std::string::npos) {
    pages.push_back(collapse_spaces(text.substr(start, end - start)));
    start = end + 1;
  }
  return pages;
}

// ---- the handouts ----

class Handout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch() = std::make_unique<ScratchFolder>("handout");
    folder() = scratch()->path();
  }
  static void TearDownTestSuite() { scratch().reset(); }

  static std::unique_ptr<ScratchFolder>& scratch() {
    static std::unique_ptr<ScratchFolder> made;
    return made;
  }

  static std::string& folder() {
    static std::string dir;
    return dir;
  }

  static fs::path written(const std::string& name, const std::vector<std::string>& args) {
    static std::map<std::string, CommandResult> done;
    const fs::path path = fs::path(folder()) / name;
    if (!done.count(name)) {
      std::vector<std::string> command{args.front(), path.string()};
      command.insert(command.end(), args.begin() + 1, args.end());
      done[name] = export_pages(command);
    }
    EXPECT_EQ(done[name].status, 0) << done[name].err;
    return path;
  }
  // The handouts of every program and their PNG export, which many tests here read.
  static fs::path a4() { return shared_export(bin + "/export-pages", "handout.pdf"); }
  static fs::path letter() { return shared_export(bin + "/export-pages", "letter.pdf"); }
  static fs::path png_pages() { return shared_export(bin + "/export-pages", "png"); }
};

// ---- images ----

// A PPM file (P6) as pdftoppm and pdfimages write it, or pdfimages' PGM (P5) for a grey
// image and PBM (P4, a bit a pixel, 1 for black) for a black and white one, as RGB.
RgbImage read_ppm(const std::string& path) {
  const std::string bytes = read_file(path);
  RgbImage image;
  char kind = 0;
  int consumed = 0;
  if (std::sscanf(bytes.c_str(), "P%c %d %d%n", &kind, &image.width, &image.height, &consumed) != 3)
    return {};
  int maxval = 1;
  if (kind != '4') {
    int more = 0;
    if (std::sscanf(bytes.c_str() + consumed, " %d%n", &maxval, &more) != 1 || maxval != 255)
      return {};
    consumed += more;
  }
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  const std::size_t row_bytes = (static_cast<std::size_t>(image.width) + 7) / 8;
  const std::size_t size = kind == '6'   ? pixels * 3
                           : kind == '5' ? pixels
                           : kind == '4' ? row_bytes * image.height
                                         : 0;
  if (size == 0 || bytes.size() < consumed + 1 + size) return {};
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + consumed + 1;
  if (kind == '6') {
    image.rgb.assign(data, data + size);
    return image;
  }
  image.rgb.resize(pixels * 3);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t grey =
          kind == '5' ? data[static_cast<std::size_t>(y) * image.width + x]
                      : (data[y * row_bytes + x / 8] >> (7 - x % 8) & 1) != 0 ? 0 : 255;
      std::uint8_t* dot = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
      dot[0] = dot[1] = dot[2] = grey;
    }
  return image;
}

TEST_F(Handout, EmbedsEveryPageLosslesslyUnsmoothedAndInOrder) {
  const fs::path pdf = a4(), pngs = png_pages();
  const fs::path prefix = fs::path(folder()) / "extracted";
  // Each image as pdfimages decodes it, written as it stands (a PPM, PGM or PBM file,
  // with no encoding of its own to spend time on).
  const CommandResult extracted = run_tool({"pdfimages", pdf.string(), prefix.string()});
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  int image = 0;
  for (const Expected& e : expected) {
    for (int page = 1; page <= e.pages; ++page, ++image) {
      char name[32];
      std::snprintf(name, sizeof name, "-%03d", image);
      RgbImage actual;
      for (const char* kind : {".ppm", ".pgm", ".pbm"})
        if (actual.width == 0) actual = read_ppm(prefix.string() + name + kind);
      ASSERT_GT(actual.width, 0) << "image " << image << ": no image file " << prefix.string() + name;
      RgbImage export_page;
      std::string error;
      ASSERT_TRUE(read_png((pngs / e.name / page_name(page)).string(), export_page, error)) << error;
      EXPECT_TRUE(same_pixels(actual, export_page, "pdf-" + std::string(e.name) + "-" +
                                                       std::to_string(page)));
    }
  }
  char after[32];
  std::snprintf(after, sizeof after, "-%03d", image);
  for (const char* kind : {".ppm", ".pgm", ".pbm"})
    EXPECT_FALSE(fs::exists(prefix.string() + after + kind))
        << "more images than the " << image << " pages";

  // pdfimages -list: one image on each page after the title, 800 × 600, flate-coded (no
  // lossy coding) and not to be interpolated.
  const CommandResult list = run_tool({"pdfimages", "-list", pdf.string()});
  ASSERT_EQ(list.status, 0) << list.err;
  std::istringstream lines(list.out);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  int row = 0;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    int page = 0, num = 0, width = 0, height = 0, comp = 0, bpc = 0;
    std::string type, colour, encoding, interpolate;
    fields >> page >> num >> type >> width >> height >> colour >> comp >> bpc >> encoding >> interpolate;
    EXPECT_EQ(page, row + 2) << line;
    EXPECT_EQ(type, "image") << line;
    EXPECT_EQ(width, 800) << line;
    EXPECT_EQ(height, 600) << line;
    EXPECT_EQ(encoding, "image") << line;  // flate, not jpeg or jpx
    EXPECT_EQ(interpolate, "no") << line;
    ++row;
  }
  EXPECT_EQ(row, program_pages);
  const std::string bytes = read_file(pdf.string());
  EXPECT_NE(bytes.find("/Interpolate false"), std::string::npos);
  EXPECT_EQ(bytes.find("/Interpolate true"), std::string::npos);
}

// How the rendered page holds the image at its scale of `k` dots a pixel: the blocks
// that are not one colour, and the first of them; `sampled` is each block's first dot.
struct Blocks {
  int mixed = 0;
  int first_x = -1, first_y = -1;
  RgbImage sampled;
};

// Whether the k × k dots from `origin`, rows `stride` bytes apart, are all its colour.
bool one_colour(const std::uint8_t* origin, std::size_t stride, int k) {
  for (int dy = 0; dy < k; ++dy) {
    const std::uint8_t* dot = origin + static_cast<std::size_t>(dy) * stride;
    for (int dx = 0; dx < k; ++dx, dot += 3)
      if (dot[0] != origin[0] || dot[1] != origin[1] || dot[2] != origin[2]) return false;
  }
  return true;
}

// The blocks from dot (left, top); read no further once more than `give_up_after` are
// mixed, since a placement that bad is not the one looked for.
Blocks read_blocks(const RgbImage& render, int left, int top, int k, int give_up_after) {
  Blocks blocks;
  blocks.sampled = {page_width, page_height,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(page_width) * page_height * 3)};
  const std::size_t stride = static_cast<std::size_t>(render.width) * 3;
  std::uint8_t* sampled = blocks.sampled.rgb.data();
  for (int y = 0; y < page_height; ++y) {
    const std::uint8_t* row =
        render.rgb.data() + static_cast<std::size_t>(top + k * y) * stride + std::size_t(left) * 3;
    for (int x = 0; x < page_width; ++x, sampled += 3) {
      const std::uint8_t* origin = row + static_cast<std::size_t>(k * x) * 3;
      if (!one_colour(origin, stride, k) && blocks.mixed++ == 0) blocks.first_x = x, blocks.first_y = y;
      if (blocks.mixed > give_up_after) return blocks;
      sampled[0] = origin[0], sampled[1] = origin[1], sampled[2] = origin[2];
    }
  }
  return blocks;
}

// Rendered so that every page pixel covers k × k dots, each block is one colour, the
// colour of that pixel. poppler 22.12 (Debian 12) smooths every image enlarged less than
// four times, whatever the file asks, so the blocks are 4 × 4 dots: at that scale it
// smooths an image only when the file allows it, which is what this catches.
TEST_F(Handout, EveryPixelPrintsAsASharpSquare) {
  constexpr int k = 4;
  const struct {
    Paper paper;
    const char* program;
    int page;  // from 0
  } cases[] = {
      {Paper::a4, "census3", 0},   {Paper::a4, "gridroutes", 1},
      {Paper::a4, "treepath", 1},  {Paper::letter, "allroutes", 0},
      {Paper::letter, "census5-summary", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " page " + std::to_string(c.page + 1) +
                 (c.paper == Paper::a4 ? " on A4" : " on Letter"));
    const fs::path pdf = c.paper == Paper::a4 ? a4() : letter();
    const ImagePlacement at = place_image(c.paper);
    const double dpi = 72.0 * k / at.pixel;
    const int left = static_cast<int>(at.x * k / at.pixel), top = static_cast<int>(at.y * k / at.pixel);
    constexpr int border = 3;  // the crop's room around the image, for poppler's rounding
    char resolution[32];
    std::snprintf(resolution, sizeof resolution, "%.6f", dpi);
    const std::string page = std::to_string(document_page(c.program, c.page));
    const fs::path out = fs::path(folder()) / "render";
    const CommandResult r = run_tool(
        {"pdftoppm", "-r", resolution, "-f", page, "-l", page, "-x", std::to_string(left - border),
         "-y", std::to_string(top - border), "-W", std::to_string(page_width * k + 2 * border), "-H",
         std::to_string(page_height * k + 2 * border), "-singlefile", pdf.string(), out.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const RgbImage render = read_ppm(out.string() + ".ppm");
    ASSERT_EQ(render.width, page_width * k + 2 * border);
    // The image's first dot: where poppler put it, within a dot of where it should be.
    // The placement with the fewest mixed blocks; where it should be is read first.
    Blocks best = read_blocks(render, border, border, k, page_width * page_height);
    for (int dy = border - 1; dy <= border + 1; ++dy)
      for (int dx = border - 1; dx <= border + 1; ++dx) {
        if (dx == border && dy == border) continue;
        Blocks blocks = read_blocks(render, dx, dy, k, best.mixed);
        if (blocks.mixed < best.mixed) best = std::move(blocks);
      }
    EXPECT_EQ(best.mixed, 0) << "the first block of mixed colours is pixel (" << best.first_x << ", "
                             << best.first_y << ")";
    RgbImage expected_page;
    std::string error;
    ASSERT_TRUE(read_png((png_pages() / c.program / page_name(c.page + 1)).string(), expected_page,
                         error))
        << error;
    EXPECT_TRUE(same_pixels(best.sampled, expected_page,
                            "pdf-render-" + std::string(c.program) + "-" + std::to_string(c.page + 1)));
  }
}

// ---- the document ----

bool is_space(char c) { return c == ' '; }
bool is_number_char(char c) { return is_digit(c) || c == '.'; }

// Reads `text` from `at` as literals[0], a number, literals[1], a number, …, the last
// literal: true, with the numbers, when all of it is there.
bool read_numbers(const std::string& text, std::size_t at, const std::vector<std::string>& literals,
                  std::vector<std::string>& numbers) {
  numbers.clear();
  for (std::size_t i = 0; i < literals.size(); ++i) {
    if (text.compare(at, literals[i].size(), literals[i]) != 0) return false;
    at += literals[i].size();
    if (i + 1 == literals.size()) break;
    numbers.push_back(run_of(text, at, is_number_char));
    if (numbers.back().empty()) return false;
    at += numbers.back().size();
  }
  return true;
}

// "FIELD:   value" on a line of pdfinfo's: the value.
std::string info_field(const std::string& info, const std::string& field) {
  for (const std::string& line : lines_of(info)) {
    const std::size_t spaces = field.size() + 1;
    if (line.compare(0, spaces, field + ":") == 0 && !run_of(line, spaces, is_space).empty())
      return line.substr(spaces + run_of(line, spaces, is_space).size());
  }
  return "(no " + field + ")";
}

// "Page   N size:  value" on a line of pdfinfo -l's: true, with the value.
bool page_size_line(const std::string& line, std::string& size) {
  for (std::size_t at = line.find("Page"); at != std::string::npos; at = line.find("Page", at + 1)) {
    std::size_t i = at + 4;
    const std::size_t gap = run_of(line, i, is_space).size(), digits = run_of(line, i + gap, is_digit).size();
    if (gap == 0 || digits == 0) continue;
    i += gap + digits;
    if (line.compare(i, 6, " size:") != 0 || run_of(line, i + 6, is_space).empty()) continue;
    size = line.substr(i + 6 + run_of(line, i + 6, is_space).size());
    return true;
  }
  return false;
}

TEST_F(Handout, HasAPageForEveryPageOnItsPaperWithItsTitle) {
  const fs::path census5 = written("census5.pdf", {"census5"});
  const struct {
    fs::path pdf;
    int pages;
    const char* size;
    std::string title, subject;
  } cases[] = {
      {a4(), program_pages + 1, "842 x 595 pts (A4)", "graphsheets: every page of the programs",
       "Elementary graph theory in small programs, every page with its caption"},
      {letter(), program_pages + 1, "792 x 612 pts (letter)",
       "graphsheets: every page of the programs",
       "Elementary graph theory in small programs, every page with its caption"},
      {census5, find_program("census5")->waits, "842 x 595 pts (A4)", "census5",
       description_of("census5")},
  };
  for (const auto& c : cases) {
    const CommandResult info = run_tool({"pdfinfo", c.pdf.string()});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(info_field(info.out, "Pages"), std::to_string(c.pages)) << c.pdf;
    EXPECT_EQ(info_field(info.out, "Page size"), c.size) << c.pdf;
    EXPECT_EQ(info_field(info.out, "Title"), c.title) << c.pdf;
    EXPECT_EQ(info_field(info.out, "Subject"), c.subject) << c.pdf;
    EXPECT_EQ(info_field(info.out, "Creator"), "graphsheets " GRAPHSHEETS_VERSION) << c.pdf;
    EXPECT_EQ(info_field(info.out, "CreationDate"), "(no CreationDate)") << c.pdf;
    // Every page the same size: pdfinfo -l lists each.
    const CommandResult each =
        run_tool({"pdfinfo", "-f", "1", "-l", std::to_string(c.pages), c.pdf.string()});
    int sized = 0;
    std::string size;
    for (const std::string& line : lines_of(each.out))
      if (page_size_line(line, size)) {
        EXPECT_EQ(size, c.size) << c.pdf << " page " << sized + 1;
        ++sized;
      }
    EXPECT_EQ(sized, c.pages) << c.pdf;
  }
}

// Each page's text as pdftotext reads it: the title page's contents, then each caption.
TEST_F(Handout, CaptionsAndContentsReadInOrder) {
  for (const fs::path& pdf : {a4(), letter()}) {
    SCOPED_TRACE(pdf.string());
    const CommandResult text = run_tool({"pdftotext", pdf.string(), "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> pages = split_pages(text.out);
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(program_pages + 1));
    std::vector<std::string> contents{"graphsheets", "Contents"};
    for (const Expected& e : expected)
      contents.push_back(std::string(e.name) + " " + description_of(e.name) + " page " +
                         std::to_string(document_page(e.name, 0)));
    std::size_t at = 0;
    for (const std::string& entry : contents) {
      const std::size_t found = pages[0].find(entry, at);
      EXPECT_NE(found, std::string::npos) << "\"" << entry << "\" after character " << at
                                          << " of the title page: " << pages[0];
      if (found != std::string::npos) at = found + entry.size();
    }
    EXPECT_EQ(at, pages[0].size()) << "more on the title page: " << pages[0].substr(at);
    for (const Expected& e : expected) {
      for (int page = 0; page < e.pages; ++page) {
        std::string caption = std::string(e.name) + " " + description_of(e.name) + " page " +
                              std::to_string(page + 1) + " of " + std::to_string(e.pages);
        if (page + 1 == e.pages && !e.report.empty()) caption += " " + e.report;
        EXPECT_EQ(pages[static_cast<std::size_t>(document_page(e.name, page) - 1)], caption);
      }
    }
  }
}

// ---- the image on the grid of a 96 dpi screen ----

// At 96 dpi a point is 4/3 of a dot: the image's 600 × 450 points are its 800 × 600
// pixels, one dot each, and 3 points are 4 dots.
constexpr int dots_per_3_points = 4;
constexpr Rgb frame_grey{153, 153, 153};

// Page `page` of `pdf` as `renderer` (pdftocairo, or pdftoppm for poppler's Splash)
// draws it at 96 dpi.
RgbImage render_at_96_dpi(const std::string& renderer, const fs::path& pdf, int page,
                          const fs::path& out) {
  const std::string number = std::to_string(page);
  const CommandResult r = run_tool({renderer, "-png", "-r", "96", "-f", number, "-l", number,
                                    "-singlefile", pdf.string(), out.string()});
  EXPECT_EQ(r.status, 0) << renderer << ": " << r.err;
  RgbImage image;
  std::string error;
  EXPECT_TRUE(read_png(out.string() + ".png", image, error)) << error;
  return image;
}

// The first dot that is not white, row by row: the frame's top left corner, since nothing
// stands above the image on its page. (-1, -1) on a white page.
std::pair<int, int> first_dot_not_white(const RgbImage& image) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (pixel_at(image, x, y) != rgb_white) return {x, y};
  return {-1, -1};
}

// Whether the `count` dots from (x, y), each a step (dx, dy) from the last, are all `colour`.
bool line_is(const RgbImage& image, int x, int y, int dx, int dy, int count, Rgb colour) {
  for (int i = 0; i < count; ++i, x += dx, y += dy)
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || pixel_at(image, x, y) != colour)
      return false;
  return true;
}

// Whether the rectangle of `width` × `height` dots from (left, top) has its four sides,
// one dot wide, all `colour`; names the sides that are not.
std::string sides_not(const RgbImage& image, int left, int top, int width, int height, Rgb colour) {
  std::string wrong;
  if (!line_is(image, left, top, 1, 0, width, colour)) wrong += " top";
  if (!line_is(image, left, top + height - 1, 1, 0, width, colour)) wrong += " bottom";
  if (!line_is(image, left, top, 0, 1, height, colour)) wrong += " left";
  if (!line_is(image, left + width - 1, top, 0, 1, height, colour)) wrong += " right";
  return wrong;
}

RgbImage crop(const RgbImage& image, int left, int top, int width, int height) {
  RgbImage part{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y)
    std::copy_n(&image.rgb[(static_cast<std::size_t>(top + y) * image.width + left) * 3],
                static_cast<std::size_t>(width) * 3,
                &part.rgb[static_cast<std::size_t>(y) * width * 3]);
  return part;
}

// Every handout's images, of every program or of one, on A4 and on Letter: 600 × 450
// points (pdfimages' 96 pixels an inch), and at 96 dpi in the same place on each paper,
// the corner on whole dots a multiple of 3 points from the page's, centred, in a grey
// frame one dot wide on all four sides in both of poppler's renderers; where cairo
// renders it, its dots are the page's pixels exactly and the frame spills onto no dot.
TEST_F(Handout, EveryImageIsTheSameSizeOnWholeDotsAt96DpiInItsFrame) {
  const fs::path census5_a4 = written("census5.pdf", {"census5"});
  const fs::path census5_letter = written("census5-letter.pdf", {"census5", "--paper", "letter"});
  const struct {
    fs::path pdf;
    const char* paper;
    const char* program;
    int page;           // from 0
    int document_page;  // from 1
  } cases[] = {
      {a4(), "A4", "census3", 0, document_page("census3", 0)},
      {a4(), "A4", "census5-summary", 12, document_page("census5-summary", 12)},
      {census5_a4, "A4", "census5", 0, 1},
      {letter(), "Letter", "gridroutes", 1, document_page("gridroutes", 1)},
      {letter(), "Letter", "census5-summary", 12, document_page("census5-summary", 12)},
      {census5_letter, "Letter", "census5", 12, 13},
  };
  for (const fs::path& pdf : {a4(), letter(), census5_a4, census5_letter}) {
    const CommandResult list = run_tool({"pdfimages", "-list", pdf.string()});
    ASSERT_EQ(list.status, 0) << list.err;
    int images = 0;
    for (const std::string& line : lines_of(list.out)) {
      std::istringstream fields(line);
      int page = 0, num = 0, width = 0, height = 0, comp = 0, bpc = 0, object = 0, id = 0;
      std::string type, colour, encoding, interpolate, x_ppi, y_ppi;
      if (!(fields >> page >> num >> type >> width >> height >> colour >> comp >> bpc >>
            encoding >> interpolate >> object >> id >> x_ppi >> y_ppi))
        continue;
      EXPECT_EQ(x_ppi + " x " + y_ppi, "96 x 96") << pdf << ": " << line;
      ++images;
    }
    EXPECT_GT(images, 0) << pdf;
  }
  std::map<std::string, std::pair<int, int>> corner_on;  // paper: the image's first dot
  for (const auto& c : cases) {
    for (const std::string renderer : {"pdftocairo", "pdftoppm"}) {
      SCOPED_TRACE(std::string(c.program) + " page " + std::to_string(c.page + 1) + " on " +
                   c.paper + " (" + c.pdf.filename().string() + "), by " + renderer);
      const RgbImage render = render_at_96_dpi(renderer, c.pdf, c.document_page,
                                               fs::path(folder()) / ("dpi96-" + renderer));
      ASSERT_GT(render.width, 0);
      const auto [frame_x, frame_y] = first_dot_not_white(render);
      const int left = frame_x + 1, top = frame_y + 1;
      ASSERT_TRUE(frame_x >= 0 && left + page_width < render.width && top + page_height < render.height)
          << "the frame's corner is at (" << frame_x << ", " << frame_y << ")";
      EXPECT_EQ(left % dots_per_3_points, 0) << "the image begins at dot " << left;
      EXPECT_EQ(top % dots_per_3_points, 0) << "the image begins at row " << top;
      const int right_margin = render.width - (left + page_width);
      EXPECT_LE(std::abs(left - right_margin), dots_per_3_points)
          << "margins of " << left << " and " << right_margin << " dots";
      const auto [seen, first] = corner_on.emplace(c.paper, std::pair{left, top});
      EXPECT_EQ(seen->second, (std::pair{left, top})) << "not where the first image on " << c.paper << " is";
      EXPECT_EQ(sides_not(render, frame_x, frame_y, page_width + 2, page_height + 2, frame_grey), "")
          << "sides of the frame not grey";
      if (renderer != "pdftocairo") continue;  // Splash smooths the image and the frame's edges
      EXPECT_EQ(sides_not(render, frame_x - 1, frame_y - 1, page_width + 4, page_height + 4, rgb_white), "")
          << "sides of the ring around the frame not white";
      RgbImage page;
      std::string error;
      ASSERT_TRUE(read_png((png_pages() / c.program / page_name(c.page + 1)).string(), page, error)) << error;
      EXPECT_TRUE(same_pixels(crop(render, left, top, page_width, page_height), page,
                              "pdf-96dpi-" + std::string(c.program) + "-" + std::to_string(c.page + 1)));
    }
  }
}

// The image is the same size whatever the captions: they all, the tallest (two report
// lines) too, end above the edge that a printer leaves unprinted, a quarter inch at most.
TEST_F(Handout, EveryCaptionEndsWhereAPrinterPrints) {
  constexpr double unprinted = 18;
  for (const fs::path& pdf : {a4(), letter()}) {
    const CommandResult bbox = run_tool({"pdftotext", "-bbox", pdf.string(), "-"});
    ASSERT_EQ(bbox.status, 0) << bbox.err;
    int page = 0;
    double height = 0, lowest = 0;
    const auto check_page = [&] {
      if (page == 0) return;
      EXPECT_LE(lowest, height - unprinted) << pdf << " page " << page;
    };
    std::vector<std::string> n;
    for (const std::string& line : lines_of(bbox.out)) {
      const std::size_t at = line.find_first_not_of(' ');
      if (at == std::string::npos) continue;
      if (read_numbers(line, at, {"<page width=\"", "\" height=\"", "\">"}, n)) {
        check_page();
        ++page, height = std::stod(n[1]), lowest = 0;
      } else if (line.compare(at, 6, "<word ") == 0) {
        const std::size_t y_max = line.find("yMax=\"", at);
        if (y_max != std::string::npos) lowest = std::max(lowest, std::stod(line.substr(y_max + 6)));
      }
    }
    check_page();
    EXPECT_EQ(page, program_pages + 1) << pdf;
  }
}

// ---- bookmarks and links ----

// The few objects of the file that say where its links lead, read from its bytes: cairo
// writes them uncompressed.
struct Links {
  std::vector<int> page_objects;                  // /Kids of the page tree, in order
  std::map<std::string, int> destinations;        // name: page object
  std::vector<std::string> annotation_dests;      // each link's /Dest, in the file's order
  std::vector<std::vector<double>> annotation_rects;
};

std::string object_body(const std::string& pdf, std::size_t inside) {
  const std::size_t start = pdf.rfind(" obj", inside);
  const std::size_t end = pdf.find("endobj", inside);
  return start == std::string::npos || end == std::string::npos ? "" : pdf.substr(start, end - start);
}

Links read_links(const std::string& pdf) {
  Links links;
  const std::size_t pages = pdf.find("/Type /Pages");
  const std::string tree = pages == std::string::npos ? "" : object_body(pdf, pages);
  const std::size_t kids = tree.find("/Kids");
  const std::string kid_list = tree.substr(kids, tree.find(']', kids) - kids);
  // "N 0 R", each reference to an object
  for (std::size_t at = 0; at < kid_list.size(); ++at) {
    const std::string number = run_of(kid_list, at, is_digit);
    if (number.empty()) continue;
    if (kid_list.compare(at + number.size(), 4, " 0 R") == 0) {
      links.page_objects.push_back(std::stoi(number));
      at += number.size() + 3;
    } else {
      at += number.size() - 1;
    }
  }
  const std::size_t dests = pdf.find("/Dests");
  if (dests != std::string::npos) {
    const std::size_t names_object = std::stoul(pdf.substr(dests + 7));
    const std::string header = std::to_string(names_object) + " 0 obj";
    const std::size_t names = pdf.find(header);
    const std::string body = object_body(pdf, names + header.size());
    // "(name) [N 0 R", each name with its page object
    for (std::size_t at = body.find('('); at != std::string::npos; at = body.find('(', at + 1)) {
      const std::size_t close = body.find(')', at);
      if (close == std::string::npos) break;
      const std::string object = run_of(body, close + 3, is_digit);
      if (body.compare(close, 3, ") [") != 0 || object.empty() ||
          body.compare(close + 3 + object.size(), 4, " 0 R") != 0)
        continue;
      links.destinations[body.substr(at + 1, close - at - 1)] = std::stoi(object);
      at = close;
    }
  }
  for (std::size_t at = pdf.find("/Subtype /Link"); at != std::string::npos;
       at = pdf.find("/Subtype /Link", at + 1)) {
    const std::string body = object_body(pdf, at);
    std::vector<double> rect;
    std::vector<std::string> r;
    for (std::size_t i = body.find("/Rect [ "); i != std::string::npos && rect.empty();
         i = body.find("/Rect [ ", i + 1))
      if (read_numbers(body, i, {"/Rect [ ", " ", " ", " ", " ]"}, r))
        rect = {std::stod(r[0]), std::stod(r[1]), std::stod(r[2]), std::stod(r[3])};
    std::string dest = "(no /Dest)";
    const std::size_t d = body.find("/Dest (");
    const std::size_t d_end = d == std::string::npos ? d : body.find(')', d + 7);
    if (d_end != std::string::npos) dest = body.substr(d + 7, d_end - d - 7);
    links.annotation_dests.push_back(dest);
    links.annotation_rects.push_back(rect);
  }
  return links;
}

int page_of(const Links& links, int object) {
  for (std::size_t i = 0; i < links.page_objects.size(); ++i)
    if (links.page_objects[i] == object) return static_cast<int>(i) + 1;
  return 0;
}

// The top left of the word `word` lying furthest left on the first page, in PDF
// coordinates (from the bottom), as pdftotext -bbox places it.
std::vector<double> word_box(const std::string& bbox, const std::string& word, double page_height) {
  const std::vector<std::string> box{"<word xMin=\"", "\" yMin=\"", "\" xMax=\"", "\" yMax=\"",
                                     "\">" + word + "</word>"};
  std::vector<double> best;
  std::vector<std::string> n;
  for (std::size_t at = bbox.find(box[0]); at != std::string::npos; at = bbox.find(box[0], at + 1)) {
    if (!read_numbers(bbox, at, box, n)) continue;
    const double x0 = std::stod(n[0]);
    if (!best.empty() && best[0] <= x0) continue;
    best = {x0, page_height - std::stod(n[3]), std::stod(n[2]), page_height - std::stod(n[1])};
  }
  return best;
}

TEST_F(Handout, BookmarksAndContentsLeadToEachProgramsFirstPage) {
  const fs::path pdf = a4();
  const CommandResult xml = run_tool({"pdftohtml", "-xml", "-i", "-stdout", "-q", pdf.string()});
  ASSERT_EQ(xml.status, 0) << xml.err;
  const std::size_t outline = xml.out.find("<outline>");
  ASSERT_NE(outline, std::string::npos) << "no outline";
  const std::string items = xml.out.substr(outline, xml.out.find("</outline>") - outline);
  std::vector<std::string> bookmarks;
  const std::string opening = "<item page=\"";
  for (std::size_t at = items.find(opening); at != std::string::npos; at = items.find(opening, at + 1)) {
    const std::string page = run_of(items, at + opening.size(), is_digit);
    const std::size_t text = at + opening.size() + page.size() + 2;
    const std::size_t end = items.find('<', text);
    if (page.empty() || items.compare(text - 2, 2, "\">") != 0 || end == std::string::npos ||
        items.compare(end, 7, "</item>") != 0)
      continue;
    bookmarks.push_back(items.substr(text, end - text) + " on page " + page);
  }
  std::vector<std::string> wanted;
  for (const Expected& e : expected)
    wanted.push_back(std::string(e.name) + " on page " + std::to_string(document_page(e.name, 0)));
  EXPECT_EQ(bookmarks, wanted);

  // The contents: one link per entry, over the entry's line, leading to the program's
  // first page.
  const Links links = read_links(read_file(pdf.string()));
  ASSERT_EQ(links.page_objects.size(), static_cast<std::size_t>(program_pages + 1));
  ASSERT_EQ(links.annotation_dests.size(), std::size(expected));
  const CommandResult bbox = run_tool({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf.string(), "-"});
  ASSERT_EQ(bbox.status, 0) << bbox.err;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const std::string name = expected[i].name;
    EXPECT_EQ(links.annotation_dests[i], name) << "link " << i + 1;
    const auto destination = links.destinations.find(links.annotation_dests[i]);
    ASSERT_NE(destination, links.destinations.end()) << "no destination " << name;
    EXPECT_EQ(page_of(links, destination->second), document_page(name, 0)) << name;
    const std::vector<double> word = word_box(bbox.out, name, paper_size(Paper::a4).height);
    const std::vector<double>& rect = links.annotation_rects[i];
    ASSERT_EQ(word.size(), 4u) << name << " is not on the title page";
    ASSERT_EQ(rect.size(), 4u) << "link " << i + 1 << " has no /Rect";
    EXPECT_TRUE(rect[0] <= word[0] && rect[1] <= word[1] && word[2] <= rect[2] && word[3] <= rect[3])
        << name << " at [" << word[0] << " " << word[1] << " " << word[2] << " " << word[3]
        << "] lies outside its link [" << rect[0] << " " << rect[1] << " " << rect[2] << " "
        << rect[3] << "]";
  }
}

// Whether the README's table has a row for every program of the registry: the handout's
// first page lists them all, so its picture is refreshed with a new program's row, when
// its documentation is ready, as the gallery's pages are.
bool readme_lists_every_program() {
  std::vector<std::string> rows, programs;
  for (const auto& [name, row] : named_rows(read_file(SOURCE_DIR "/README.md"))) rows.push_back(name);
  for (const Program& p : all_programs()) programs.emplace_back(p.name);
  return rows == programs;
}

// The README shows the handout's first page as pdftoppm renders it at 96 dpi.
TEST_F(Handout, GalleryShowsItsFirstPageAsItIsNow) {
  if (!readme_lists_every_program())
    GTEST_SKIP() << "a program without its row in the README: its picture comes with the row";
  const fs::path out = fs::path(folder()) / "first-page";
  const CommandResult r =
      run_tool({"pdftoppm", "-png", "-r", "96", "-f", "1", "-l", "1", "-singlefile",
                a4().string(), out.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(stored_picture_is_fresh(SOURCE_DIR "/docs/gallery/handout-page-01.png", out.string() + ".png"));
  const std::string readme = read_file(SOURCE_DIR "/README.md");
  const std::size_t section = readme.find("\n## Handout\n");
  ASSERT_NE(section, std::string::npos) << "no Handout section in the README";
  const std::string handout = readme.substr(section, readme.find("\n## ", section + 1) - section);
  EXPECT_NE(handout.find("./graphsheets export all handout.pdf"), std::string::npos);
  EXPECT_NE(handout.find("<img src=\"docs/gallery/handout-page-01.png\""), std::string::npos);
}

// ---- the same bytes ----

TEST_F(Handout, SameInputSameBytesWhateverTheTime) {
  const std::string first = read_file(a4().string());
  ASSERT_FALSE(first.empty());
  // A date in the file would show the new second.
  const std::time_t then = std::time(nullptr);
  while (std::time(nullptr) == then) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const fs::path again = fs::path(folder()) / "again.pdf";
  const CommandResult r = export_pages({"all", again.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string second = read_file(again.string());
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second) << "the two runs differ";
  for (const char* stamp : {"/CreationDate", "/ModDate", "/ID"})
    EXPECT_EQ(first.find(stamp), std::string::npos) << stamp;
}

TEST_F(Handout, SaysWhatItWroteAndPassesOneProgramsReportThrough) {
  const fs::path one = fs::path(folder()) / "k6paths.PDF", all = fs::path(folder()) / "all.pdf";
  const struct {
    std::vector<std::string> args;
    std::string out, err;
  } cases[] = {
      {{"k6paths", one.string(), "--paper", "letter"}, "65   65   65.2  ",
       "export-pages: k6paths: 1 page in " + one.string() + "\n"},
      {{"all", all.string(), "--paper", "a4"}, "",
       "export-pages: all " + std::to_string(expected.size()) + " programs, " +
           std::to_string(program_pages + 1) + " pages, in " + all.string() + "\n"},
  };
  for (const auto& c : cases) {
    const CommandResult r = export_pages(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(read_file(c.args[1]).substr(0, 5), "%PDF-") << c.args[1];
  }
}

// ---- errors ----

class HandoutError : public ::testing::Test {
 protected:
  void TearDown() override {
    if (mounted) run_tool({"umount", dir.string()});
  }
  // A small file system of its own on `dir`, as root; false where none can be mounted.
  bool mount_tmpfs(const std::string& options) {
    mounted = run_tool({"mount", "-t", "tmpfs", "-o", options, "tmpfs", dir.string()}).status == 0;
    return mounted;
  }
  std::vector<std::string> left_in_dir() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  ScratchFolder scratch;
  const fs::path dir = scratch.path();
  bool mounted = false;
};

// The one line on stderr, nothing on stdout.
void expect_refusal(const CommandResult& r, int status, const std::string& line) {
  EXPECT_EQ(r.status, status) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, line);
}

TEST_F(HandoutError, RefusesWhatItCannotDoAndLeavesNoFile) {
  fs::create_directory(dir / "folder.pdf");
  const std::string missing = (dir / "missing" / "h.pdf").string(), h = (dir / "h.pdf").string(),
                    folder = (dir / "folder.pdf").string();
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;  // the whole line
  } cases[] = {
      {{"census3", missing}, 1, "export-pages: cannot write " + missing + ": No such file or directory\n"},
      {{"all", folder}, 1, "export-pages: cannot write " + folder + ": Is a directory\n"},
      {{"census3", h, "--paper", "a3"}, 2,
       "export-pages: --paper takes a4 or letter (not \"a3\")\n"},
      {{"census3", (dir / "H.PDF").string(), "--paper", "a3"}, 2,
       "export-pages: --paper takes a4 or letter (not \"a3\")\n"},
      // Options may stand before the target; the paper is still judged as a PDF's.
      {{"--paper", "a3", "census3", h}, 2,
       "export-pages: --paper takes a4 or letter (not \"a3\")\n"},
      {{"census3", "--paper", "a3", h}, 2,
       "export-pages: --paper takes a4 or letter (not \"a3\")\n"},
      {{"census3", (dir / "h").string(), "--paper", "a4"}, 2,
       "export-pages: --paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages\n"},
      {{"census3", h, "--paper"}, 2, "export-pages: --paper takes a4 or letter\n"},
      {{"census3", h, "--size", "a4"}, 2,
       "export-pages: export-pages takes no option \"--size\"; usage: export-pages PROGRAM|all "
       "DIR|FILE.pdf|FILE.html [--paper a4|letter]\n"},
      {{"census9", h}, 2,
       "export-pages: unknown program \"census9\"; the programs are " +
           std::string(program_names()) + ", or all for every one\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandResult r = export_pages(c.args);
    expect_refusal(r, c.status, c.message);
    EXPECT_EQ(left_in_dir(), std::vector<std::string>{"folder.pdf"});
    EXPECT_TRUE(fs::is_empty(dir / "folder.pdf"));
  }
  // No caption font in the working folder.
  const CommandResult r = export_pages({"census3", h}, dir.string());
  expect_refusal(r, 1,
                 "export-pages: cannot open the label font: \"times.ttf\" in " + dir.string() +
                     ": FreeType cannot read it; put a TrueType font there as times.ttf\n");
  EXPECT_EQ(left_in_dir(), std::vector<std::string>{"folder.pdf"});
}

TEST_F(HandoutError, FullDiskLeavesNoPartialFile) {
  if (!mount_tmpfs("size=64k")) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string h = (dir / "h.pdf").string();
  const CommandResult r = export_pages({"all", h});
  expect_refusal(r, 1, "export-pages: cannot write " + h + ": No space left on device\n");
  EXPECT_EQ(left_in_dir(), std::vector<std::string>{});
}

TEST_F(HandoutError, UnwritableFolderLeavesNoFile) {
  // Root writes anywhere it may: a read-only file system stops it too.
  const bool root = geteuid() == 0;
  if (root && !mount_tmpfs("ro,size=64k")) GTEST_SKIP() << "cannot mount a read-only tmpfs";
  if (!root) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string h = (dir / "h.pdf").string();
  const CommandResult r = export_pages({"census3", h});
  if (!root) fs::permissions(dir, fs::perms::owner_all);
  expect_refusal(r, 1,
                 "export-pages: cannot write " + h + ": " +
                     (root ? "Read-only file system" : "Permission denied") + "\n");
  EXPECT_EQ(left_in_dir(), std::vector<std::string>{});
}

}  // namespace
