// `export-pages all`: every page and output of every program, and the index.
#include "tests/support/exports.h"
#include "tests/support/pages.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"
#include "programs/registry.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tests start the built executable from the folder that the build passes in as BIN_DIR, so
// they check its real output and exit status.
const std::string export_pages = std::string(BIN_DIR) + "/export-pages";

// Each test gets its own fixture object, and so its own scratch folder, and may create whatever it
// likes under `dir`.
class ExportAll : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  // Initialised from `scratch`, so it has to stay declared after it: members are constructed in
  // declaration order.
  const fs::path dir = scratch.path();
};

// Pages count from 1 and are padded to two digits: 1 gives page-01.png, 12 gives page-12.png.
std::string page_name(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02d.png", page);
  return name;
}

// The whole of standard error after a successful `all` export into `out`: a line for each program
// in registry order, then the closing line about the index. A program with one wait reads "1 page
// in", one with three "3 pages in".
std::string progress_lines(const fs::path& out) {
  std::string lines;
  for (const Program& e : all_programs())
    lines += "export-pages: " + std::string(e.name) + ": " + std::to_string(e.waits) +
             (e.waits == 1 ? " page in " : " pages in ") + (out / e.name).string() + "\n";
  return lines + "export-pages: all " + std::to_string(all_programs().size()) +
         " programs shown in " + (out / "index.html").string() + "\n";
}

// The cast matters: std::isspace is undefined for a negative value, which a byte above 127 becomes
// where char is signed.
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// The value of every attribute `name`="…" that follows white space, in order.
std::vector<std::string> attribute_values(const std::string& html, const std::string& name) {
  // The opening quote is part of the search, so only double-quoted values are found.
  const std::string opening = name + "=\"";
  std::vector<std::string> values;
  for (std::size_t at = html.find(opening); at != std::string::npos; at = html.find(opening, at + 1)) {
    const std::size_t close = html.find('"', at + opening.size());
    // The white space before the name keeps longer names out: for `src`, the text data-src="x" has
    // '-' in front and is skipped. A value with no closing quote is skipped too.
    if (at > 0 && is_space(html[at - 1]) && close != std::string::npos)
      values.push_back(html.substr(at + opening.size(), close - at - opening.size()));
  }
  return values;
}

// An event handler's attribute, on… = after white space, or "" when there is none.
std::string event_handler(const std::string& html) {
  for (std::size_t at = html.find("on"); at != std::string::npos; at = html.find("on", at + 1)) {
    // In ` onclick=` the run after "on" is "click" and '=' follows, so it counts as a handler. In
    // ` one way` the run is "e" with a space after it, so ordinary prose passes.
    const std::string name = run_of(html, at + 2, is_lower);
    if (at > 0 && is_space(html[at - 1]) && !name.empty() &&
        html.compare(at + 2 + name.size(), 1, "=") == 0)
      return "on" + name;
  }
  return "";
}

// Every page as the program shows it, its output byte for byte, and nothing else.
TEST_F(ExportAll, WritesEveryPageAndEveryOutputOfEveryProgram) {
  // Neither `new` nor `out` exists yet, so the export has to create both levels.
  const fs::path out = dir / "new" / "out";
  const CommandResult r = run_command({export_pages, "all", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, progress_lines(out));

  // Each program's waits and report as the registry states them.
  for (const Program& e : all_programs()) {
    SCOPED_TRACE(e.name);
    const fs::path folder = out / e.name;
    EXPECT_EQ(read_file((folder / "stdout.txt").string()), e.report);
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
      files.insert(entry.path().filename().string());
    // Compared as a whole set, so a stray or temporary file fails the test just as a missing page
    // does.
    std::set<std::string> wanted = {"stdout.txt", ".graphsheets-export"};
    for (int page = 1; page <= e.waits; ++page) wanted.insert(page_name(page));
    EXPECT_EQ(files, wanted);

    const ProgramRun run = run_program(e.run);
    // This has to stop the test on a mismatch, because the loop below indexes run.pages up to
    // e.waits - 1.
    ASSERT_EQ(static_cast<int>(run.pages.size()), e.waits);
    for (int page = 1; page <= e.waits; ++page) {
      RgbImage image;
      std::string error;
      ASSERT_TRUE(read_png((folder / page_name(page)).string(), image, error)) << error;
      EXPECT_TRUE(same_pixels(image, run.pages[page - 1],
                              "export-all-" + std::string(e.name) + "-" + std::to_string(page)));
    }
  }
}

// The index names each program, describes it, quotes its output and shows its pages in
// order, from files beside it: no script, no style sheet or image from elsewhere.
TEST_F(ExportAll, IndexShowsEveryPageInOrderFromTheExportAlone) {
  const fs::path out = shared_export(export_pages, "png");
  const std::string html = read_file((out / "index.html").string());
  ASSERT_FALSE(html.empty());
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);

  // "://" catches an absolute address in any attribute or text; "@import" and "url(" catch what an
  // inline style could load.
  for (const char* banned : {"<script", "<link", "<iframe", "<object", "<embed", "@import",
                             "url(", "://"}) {
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  }
  EXPECT_EQ(event_handler(html), "") << "an event handler";
  std::vector<std::string> pages, words;
  for (const Program& e : all_programs())
    for (int page = 1; page <= e.waits; ++page) {
      // Both lists grow in the same registry and page order, so comparing them with the attributes
      // checks order and number as well as content. File names count pages from 1, page_words from
      // 0.
      pages.push_back(std::string(e.name) + "/" + page_name(page));
      words.emplace_back(words_of(e.page_words(page - 1)));
    }
  EXPECT_EQ(attribute_values(html, "src"), pages);
  EXPECT_EQ(attribute_values(html, "alt"), words) << "each image's alternative text, its words";
  for (const std::string& src : attribute_values(html, "src"))
    EXPECT_TRUE(fs::is_regular_file(out / src)) << src;
  const std::vector<std::string> ids = attribute_values(html, "id");
  // Within the page, but for its one link to the presenter beside it.
  std::vector<std::string> hrefs = attribute_values(html, "href");
  EXPECT_EQ(std::count(hrefs.begin(), hrefs.end(), "present.html"), 1);
  // Counted before this, since erasing removes every copy and would hide a second link.
  std::erase(hrefs, "present.html");
  EXPECT_TRUE(fs::is_regular_file(out / "present.html"));
  for (const std::string& href : hrefs) {
    ASSERT_EQ(href.rfind('#', 0), 0u) << href << " leads away from the page";
    // Exactly one element must carry the id: none would be a dead link, two an ambiguous one. For
    // "#abc" the id sought is "abc".
    EXPECT_EQ(std::count(ids.begin(), ids.end(), href.substr(1)), 1) << href;
  }

  // Each program's section, in registry order, with its name, description and output.
  std::size_t at = 0;
  for (const Program& program : all_programs()) {
    SCOPED_TRACE(program.name);
    const std::string name = program.name;
    // The search starts where the previous section ended, so a section out of registry order is
    // not found and the test stops.
    const std::size_t start = html.find("<section id=\"" + name + "\">", at);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = html.find("</section>", start);
    // Cutting out the section keeps a heading or output that belongs to another program from
    // satisfying the checks below.
    const std::string section = html.substr(start, end - start);
    EXPECT_NE(section.find("<h2>" + name + "</h2>"), std::string::npos);
    EXPECT_NE(section.find("<p>" + std::string(program.description) + "</p>"), std::string::npos);
    const std::string output = read_file((out / name / "stdout.txt").string());
    // A program without a report must get this sentence in place of an empty box.
    if (output.empty()) {
      EXPECT_NE(section.find("<p>Nothing on standard output.</p>"), std::string::npos);
    } else {
      EXPECT_NE(section.find("<pre>" + output + "</pre>"), std::string::npos);
    }
    at = end;
  }
  // The same export gives the same index.
  ASSERT_EQ(run_command({export_pages, "all", dir / "again"}).status, 0);
  // This export went to a different folder, so an output path or a time written into the index
  // would show up as a difference.
  EXPECT_EQ(read_file((dir / "again" / "index.html").string()), html);
}

TEST_F(ExportAll, RefusesWhatItCannotDo) {
  const auto touch = [](const fs::path& path) { std::fclose(std::fopen(path.c_str(), "w")); };
  const std::string first = all_programs().front().name;  // the first exported
  touch(dir / "file");
  fs::create_directories(dir / "blocked");
  // A plain file sits where the first program's folder must go, so the export fails before it
  // reports any progress.
  touch(dir / "blocked" / first);
  // A folder sits where the index file must go. The index comes after the programs, so each of
  // them has its progress line before the error.
  fs::create_directories(dir / "taken" / "index.html");
  const struct {
    fs::path out;
    std::string last_line;  // the export's last line on stderr, the error
    int progress_lines;     // programs exported before it
  } cases[] = {
      {dir / "file", "export-pages: cannot write pages into " + (dir / "file").string() +
                         ": it is not a folder", 0},
      {dir / "blocked", "export-pages: cannot write pages into " +
                            (dir / "blocked" / first).string() + ": it is not a folder", 0},
      {dir / "taken", "export-pages: cannot write " + (dir / "taken" / "index.html").string() +
                          ": Is a directory", static_cast<int>(all_programs().size())},
  };
  for (const auto& c : cases) {
    const CommandResult r = run_command({export_pages, "all", c.out});
    SCOPED_TRACE(c.out.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = lines_of(r.err);
    // One line more than the progress lines, for the error itself. Stopping here on a mismatch
    // also keeps back() from being called on an empty list.
    ASSERT_EQ(static_cast<int>(lines.size()), c.progress_lines + 1) << r.err;
    EXPECT_EQ(lines.back(), c.last_line);
  }
}

}  // namespace
