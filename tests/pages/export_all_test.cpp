// `export-pages all` and the entry script's commands around it: `export all`, `help`
// and `tour`, the last in real windows on a virtual X display.
#include "tests/support/pages.h"
#include "programs/registry.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string bin = BIN_DIR;
const std::string build = BUILD_DIR;
const std::string root = SOURCE_DIR;

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = make_scratch_folder(std::string("all-") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

struct Expected {
  const char* name;
  int pages;
  std::string output;  // standard output, byte for byte
};

const Expected expected[] = {
    {"census3", 2, "4 "},
    {"census4", 2, "38 "},
    {"census5", 13, "728 "},
    {"census5-summary", 13, "N=5  \nNumber of connected graphs: 728 "},
    {"k6paths", 1, "65   65   65.2  "},
    {"gridroutes", 21, ""},
    {"allroutes", 1, ""},
    {"treepath", 2, ""},
};

std::string page_name(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02d.png", page);
  return name;
}

std::string progress_lines(const fs::path& out) {
  std::string lines;
  for (const Expected& e : expected)
    lines += "export-pages: " + std::string(e.name) + ": " + std::to_string(e.pages) +
             (e.pages == 1 ? " page in " : " pages in ") + (out / e.name).string() + "\n";
  return lines + "export-pages: all 8 programs shown in " + (out / "index.html").string() + "\n";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> attribute_values(const std::string& html, const std::string& name) {
  const std::regex attribute("\\s" + name + "=\"([^\"]*)\"");
  std::vector<std::string> values;
  for (std::sregex_iterator i(html.begin(), html.end(), attribute), end; i != end; ++i)
    values.push_back((*i)[1]);
  return values;
}

using ExportAll = Scratch;

// Every page as the program shows it, its output byte for byte, and nothing else.
TEST_F(ExportAll, WritesEveryPageAndEveryOutputOfEveryProgram) {
  const fs::path out = dir / "new" / "out";
  const CommandResult r = run_command(bin + "/export-pages all " + out.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, progress_lines(out));

  ASSERT_EQ(all_programs().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Expected& e = expected[i];
    const Program& program = all_programs()[i];
    SCOPED_TRACE(e.name);
    ASSERT_STREQ(program.name, e.name);
    const fs::path folder = out / e.name;
    EXPECT_EQ(read_file((folder / "stdout.txt").string()), e.output);
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
      files.insert(entry.path().filename().string());
    std::set<std::string> wanted = {"stdout.txt"};
    for (int page = 1; page <= e.pages; ++page) wanted.insert(page_name(page));
    EXPECT_EQ(files, wanted);

    const ProgramRun run = run_program(program.run);
    ASSERT_EQ(static_cast<int>(run.pages.size()), e.pages);
    for (int page = 1; page <= e.pages; ++page) {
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
  const CommandResult r = run_command(bin + "/export-pages all " + dir.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string html = read_file((dir / "index.html").string());
  ASSERT_FALSE(html.empty());
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);

  for (const char* banned : {"<script", "<link", "<iframe", "<object", "<embed", "@import",
                             "url(", "://"}) {
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  }
  EXPECT_FALSE(std::regex_search(html, std::regex("\\son[a-z]+="))) << "an event handler";
  std::vector<std::string> pages;
  for (const Expected& e : expected)
    for (int page = 1; page <= e.pages; ++page)
      pages.push_back(std::string(e.name) + "/" + page_name(page));
  EXPECT_EQ(attribute_values(html, "src"), pages);
  for (const std::string& src : attribute_values(html, "src"))
    EXPECT_TRUE(fs::is_regular_file(dir / src)) << src;
  const std::vector<std::string> ids = attribute_values(html, "id");
  for (const std::string& href : attribute_values(html, "href")) {
    ASSERT_EQ(href.rfind('#', 0), 0u) << href << " leads away from the page";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), href.substr(1)), 1) << href;
  }

  // Each program's section, in registry order, with its name, description and output.
  std::size_t at = 0;
  for (const Program& program : all_programs()) {
    SCOPED_TRACE(program.name);
    const std::string name = program.name;
    const std::size_t start = html.find("<section id=\"" + name + "\">", at);
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = html.find("</section>", start);
    const std::string section = html.substr(start, end - start);
    EXPECT_NE(section.find("<h2>" + name + "</h2>"), std::string::npos);
    EXPECT_NE(section.find("<p>" + std::string(program.description) + "</p>"), std::string::npos);
    const std::string output = read_file((dir / name / "stdout.txt").string());
    if (output.empty()) {
      EXPECT_NE(section.find("<p>Nothing on standard output.</p>"), std::string::npos);
    } else {
      EXPECT_NE(section.find("<pre>" + output + "</pre>"), std::string::npos);
    }
    at = end;
  }
  // The same export gives the same index.
  ASSERT_EQ(run_command(bin + "/export-pages all " + (dir / "again").string()).status, 0);
  EXPECT_EQ(read_file((dir / "again" / "index.html").string()), html);
}

TEST_F(ExportAll, RefusesWhatItCannotDo) {
  const auto touch = [](const fs::path& path) { std::fclose(std::fopen(path.c_str(), "w")); };
  touch(dir / "file");
  fs::create_directories(dir / "blocked");
  touch(dir / "blocked" / "census3");
  fs::create_directories(dir / "taken" / "index.html");
  const struct {
    fs::path out;
    std::string last_line;  // the export's last line on stderr, the error
    int progress_lines;     // programs exported before it
  } cases[] = {
      {dir / "file", "export-pages: cannot write pages into " + (dir / "file").string() +
                         ": it is not a folder", 0},
      {dir / "blocked", "export-pages: cannot write pages into " +
                            (dir / "blocked" / "census3").string() + ": it is not a folder", 0},
      {dir / "taken", "export-pages: cannot write " + (dir / "taken" / "index.html").string() +
                          ": Is a directory", 8},
  };
  for (const auto& c : cases) {
    const CommandResult r = run_command(bin + "/export-pages all " + c.out.string());
    SCOPED_TRACE(c.out.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = lines_of(r.err);
    ASSERT_EQ(static_cast<int>(lines.size()), c.progress_lines + 1) << r.err;
    EXPECT_EQ(lines.back(), c.last_line);
  }
}

// The entry script on this test's own build, used as it is.
std::string script(const std::string& arguments) {
  return "GRAPHSHEETS_BUILD=" + build + " " + root + "/graphsheets " + arguments;
}

using EntryScriptAll = Scratch;

TEST_F(EntryScriptAll, ExportAllTakesTheFolderFromWhereItIsCalled) {
  const CommandResult r = run_command("cd " + dir.string() + " && " + script("export all out"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, progress_lines(dir / "out"));
  EXPECT_TRUE(fs::is_regular_file(dir / "out" / "index.html"));
  EXPECT_TRUE(fs::is_regular_file(dir / "out" / "treepath" / "page-02.png"));
}

const std::string commands =
    "./graphsheets run PROGRAM                 run a program in a window on $DISPLAY\n"
    "./graphsheets run PROGRAM --scale N|fit   the same, the window N times larger (1 to 4)\n"
    "./graphsheets tour                        run the eight programs in windows, one after "
    "another\n"
    "./graphsheets tour --scale N|fit          the tour, every window N times larger\n"
    "./graphsheets export PROGRAM DIR          write its pages as DIR/page-01.png, … (no "
    "display needed)\n"
    "./graphsheets export all DIR              every program's pages and output in DIR, and "
    "DIR/index.html\n"
    "./graphsheets test                        build and run every test\n"
    "./graphsheets test --sanitize             the tests again in a Debug build with ASan and "
    "UBSan\n"
    "./graphsheets package                     build the Debian package into build-package/\n"
    "./graphsheets bench                       time the programs, the export and the drawing "
    "routines\n"
    "./graphsheets help                        list these commands\n"
    "PROGRAM: census3 census4 census5 census5-summary k6paths gridroutes allroutes treepath\n";

TEST(EntryScript, HelpListsEveryCommandOnALineOfItsOwn) {
  const CommandResult help = run_command(root + "/graphsheets help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, commands);
  EXPECT_EQ(help.err, "");
  const CommandResult wrong = run_command(root + "/graphsheets tuor");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "usage:\n" + commands);

  // Every command the script dispatches on has its line.
  const std::string source = read_file(root + "/graphsheets");
  const std::regex arm("\n  ([a-z]+)\\)\n");
  int arms = 0;
  for (std::sregex_iterator i(source.begin(), source.end(), arm), end; i != end; ++i, ++arms)
    EXPECT_NE(help.out.find("./graphsheets " + (*i)[1].str() + " "), std::string::npos)
        << (*i)[1];
  EXPECT_GE(arms, 5);
}

TEST(EntryScript, TourWithoutADisplaySaysSo) {
  const CommandResult r =
      run_command("env -u DISPLAY -u WAYLAND_DISPLAY " + root + "/graphsheets tour");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "graphsheets: no display (DISPLAY is not set): run it on a desktop, or without one: "
            "xvfb-run -a ./graphsheets tour\n");
}

// The programs in the order of the README's table.
std::vector<std::string> readme_order() {
  const std::string readme = read_file(root + "/README.md");
  const std::regex row("\n\\| `([a-z0-9-]+)` \\|");
  std::vector<std::string> names;
  for (std::sregex_iterator i(readme.begin(), readme.end(), row), end; i != end; ++i)
    names.push_back((*i)[1]);
  return names;
}

// On its own X server: runs the tour, and whenever the window of one of the programs
// named shows, prints "window NAME" and presses keys at it until it closes. Ends with
// the tour's exit status; a tour that takes over 90 seconds is stopped.
const char* tour_driver = R"(
set -u
d=$1 script=$2; shift 2
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$d/display" 2>"$d/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
i=0
until [ -s "$d/display" ]; do
  i=$((i + 1)); [ $i -lt 400 ] || { echo "Xvfb did not start"; exit 1; }; sleep 0.05
done
export DISPLAY=:$(cat "$d/display")
unset SDL_VIDEODRIVER
timeout 90 "$script" tour >"$d/out" 2>"$d/err" &
tour=$!
shown() { xdotool search --onlyvisible --classname "^$1\$" >/dev/null 2>&1; }
while kill -0 $tour 2>/dev/null; do
  current=
  for name in "$@"; do
    if shown "$name"; then current=$name; break; fi
  done
  if [ -z "$current" ]; then sleep 0.05; continue; fi
  echo "window $current"
  while shown "$current"; do xdotool key space; sleep 0.02; done
done
wait $tour
echo "tour status $?"
)";

using Tour = Scratch;

// Each program opens its window, turns every page and ends, in the README's order; the
// reports come out on standard output one to a line.
TEST_F(Tour, RunsTheEightProgramsInRealWindowsInTheReadmesOrder) {
  std::FILE* f = std::fopen((dir / "drive.sh").c_str(), "w");
  std::fputs(tour_driver, f);
  std::fclose(f);
  std::string names;
  for (const Program& program : all_programs()) names += std::string(" ") + program.name;
  const CommandResult r = run_command("GRAPHSHEETS_BUILD=" + build + " sh " +
                                      (dir / "drive.sh").string() + " " + dir.string() + " " +
                                      root + "/graphsheets" + names);
  const std::string err = read_file((dir / "err").string());
  std::string windows;
  for (const std::string& name : readme_order()) windows += "window " + name + "\n";
  ASSERT_EQ(readme_order().size(), 8u);
  EXPECT_EQ(r.out, windows + "tour status 0\n") << r.err << err;
  EXPECT_EQ(read_file((dir / "out").string()),
            "4 \n38 \n728 \nN=5  \nNumber of connected graphs: 728 \n65   65   65.2  \n\n\n\n");
  std::string tour_lines;
  for (const std::string& line : lines_of(err))
    if (line.rfind("graphsheets: ", 0) == 0) tour_lines += line + "\n";
  std::string wanted;
  int i = 0;
  for (const std::string& name : readme_order())
    wanted += "graphsheets: tour " + std::to_string(++i) + " of 8: " + name + "\n";
  EXPECT_EQ(tour_lines, wanted);
}

}  // namespace
