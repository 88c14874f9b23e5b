// The paths the front end meets: a target typed by the user, which leads where the
// system takes it (links and ".." as `ls` takes them); the label font, asked for only by
// the commands that read it, with the remedy for a build tree or an installed suite; and
// its messages on one line whatever the paths hold.
#include "tests/support/process.h"
#include "tests/support/scratch.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string bin = BIN_DIR;
const std::string frontend = bin + "/graphsheets";

class FrontEndPaths : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// `graphsheets export census3 TYPED` from a folder holding `link`, a link to a folder two
// levels down elsewhere, and `real`, a folder: the pages land where `ls TYPED` looks, the
// tool running where the user is, with the path as typed, which its progress line shows.
TEST_F(FrontEndPaths, ATypedPathLeadsWhereTheSystemTakesIt) {
  const struct {
    std::string typed;   // from DIR/w, or absolute with "DIR" replaced
    std::string lands;   // the export's folder, or its PDF, under DIR
    std::string made;    // what the export adds to DIR/w, if anything
  } cases[] = {
      {"link/../pages", "srv/x/pages", ""},
      {"link/pages", "srv/x/y/pages", ""},
      {"link/..", "srv/x", ""},
      {"link/../../x/../pages", "srv/pages", ""},
      {"link", "srv/x/y", ""},
      {"real/../pages", "w/pages", "pages"},
      {"./new//deeper/", "w/new/deeper", "new"},
      {"DIR/w/link/../absolute", "srv/x/absolute", ""},
      {"link/../handout.pdf", "srv/x/handout.pdf", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const fs::path root = dir / ("case" + std::to_string(++n));
    fs::create_directories(root / "srv" / "x" / "y");
    fs::create_directories(root / "w" / "real");
    fs::create_symlink("../srv/x/y", root / "w" / "link");
    std::string typed = c.typed;
    if (typed.starts_with("DIR")) typed = root.string() + typed.substr(3);

    const CommandResult r = run_command({frontend, "export", "census3", typed},
                                        {.folder = (root / "w").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "export-pages: census3: 2 pages in " + typed + "\n");
    const fs::path lands = root / c.lands;
    if (c.lands.ends_with(".pdf")) {
      EXPECT_TRUE(fs::is_regular_file(lands));
    } else {
      EXPECT_TRUE(fs::is_regular_file(lands / "page-02.png"));
    }
    // Nowhere else: the folder it started from holds what it held, and what it made.
    std::set<std::string> wanted = {"link", "real"};
    if (!c.made.empty()) wanted.insert(c.made);
    EXPECT_EQ(names_in(root / "w"), wanted);
  }
}

// A suite laid out as `layout` says under `root`, with the front end copied in (it finds
// its places from where it really is) and export-pages linked: "build" puts them in
// bin/, with run/ for the font; "installed" in bin/ and lib/graphsheets/, with
// share/graphsheets/. The font folder is made empty. Returns the front end's path.
std::string lay_out(const fs::path& root, const std::string& layout) {
  const bool installed = layout == "installed";
  const fs::path tools = installed ? root / "lib" / "graphsheets" : root / "bin";
  const fs::path fonts = installed ? root / "share" / "graphsheets" : root / "run";
  fs::create_directories(root / "bin");
  fs::create_directories(tools);
  fs::create_directories(fonts);
  fs::copy_file(frontend, root / "bin" / "graphsheets");
  fs::create_symlink(bin + "/export-pages", tools / "export-pages");
  return (root / "bin" / "graphsheets").string();
}

// With no times.ttf, the exports that read none still run: the census programs and
// k6paths draw no label into a folder. The others say where the font was looked for
// and what to do, for how the suite is laid out.
TEST_F(FrontEndPaths, TheFontIsAskedForOnlyWhereItIsRead) {
  const std::string build_font = (dir / "build" / "run" / "times.ttf").string();
  const std::string installed_font =
      (dir / "installed" / "share" / "graphsheets" / "times.ttf").string();
  const std::string in_build = "graphsheets: cannot find the label font " + build_font +
                               " (No such file or directory); build it (./graphsheets builds "
                               "what a command needs)\n";
  const std::string installed = "graphsheets: cannot find the label font " + installed_font +
                                " (No such file or directory); reinstall graphsheets\n";
  const struct {
    const char* layout;
    const char* program;
    const char* target;
    int status;
    std::string err;  // "" for the progress line of a good export
  } cases[] = {
      {"build", "census3", "out", 0, ""},
      {"build", "census5", "out", 0, ""},
      {"build", "k6paths", "out", 0, ""},
      {"build", "gridroutes", "out", 1, in_build},
      {"build", "treepath", "out", 1, in_build},
      {"build", "all", "out", 1, in_build},
      {"build", "census3", "out.pdf", 1, in_build},
      {"build", "census3", "OUT.PDF", 1, in_build},
      {"installed", "census3", "out", 0, ""},
      {"installed", "k6paths", "out", 0, ""},
      {"installed", "allroutes", "out", 1, installed},
      {"installed", "all", "out.pdf", 1, installed},
  };
  for (const char* layout : {"build", "installed"}) lay_out(dir / layout, layout);
  fs::create_directories(dir / "user");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + ": export " + c.program + " " + c.target);
    fs::remove_all(dir / "user" / c.target);
    const std::string front = (dir / c.layout / "bin" / "graphsheets").string();
    const CommandResult r =
        run_command({front, "export", c.program, c.target}, {.folder = (dir / "user").string()});
    EXPECT_EQ(r.status, c.status);
    if (c.err.empty()) {
      EXPECT_EQ(r.err.rfind("export-pages: " + std::string(c.program) + ": ", 0), 0u) << r.err;
    } else {
      EXPECT_EQ(r.err, c.err);
      EXPECT_FALSE(fs::exists(dir / "user" / c.target));
    }
  }
}

// A font that is there but cannot serve is the program's to report, in the installed
// suite too: it names the file and asks for a TrueType font, not for a command of the
// source tree.
TEST_F(FrontEndPaths, ADamagedFontOfTheInstalledSuiteNamesNoSourceTreeCommand) {
  const std::string front = lay_out(dir / "prefix", "installed");
  const fs::path fonts = dir / "prefix" / "share" / "graphsheets";
  std::fclose(std::fopen((fonts / "times.ttf").c_str(), "w"));
  const CommandResult r = run_command({front, "export", "gridroutes", (dir / "out").string()});
  EXPECT_EQ(r.status, 1);
  const std::string opening = "gridroutes: cannot open the label font: \"times.ttf\" in " +
                              fonts.string() + ": ";
  EXPECT_EQ(r.err.rfind(opening, 0), 0u) << r.err;
  EXPECT_TRUE(r.err.ends_with("; put a TrueType font there as times.ttf\n")) << r.err;
  EXPECT_EQ(r.err.find("./graphsheets"), std::string::npos) << r.err;
}

// The front end's own messages quote the folders it looked in, whatever bytes their
// names hold: control characters are shown escaped, and the message stays one line.
TEST_F(FrontEndPaths, ItsMessagesShowControlCharactersEscaped) {
  const struct {
    std::string folder;  // under the scratch folder, the suite's root
    std::string shown;   // as the message quotes it
    bool with_tool;      // export-pages there (no font either way)
    std::string program;
    std::string message;  // after "graphsheets: ", with ROOT for the shown root
  } cases[] = {
      {"line\nbreak", "line\\nbreak", false, "census3",
       "cannot find export-pages in ROOT/bin (No such file or directory); build it "
       "(./graphsheets builds what a command needs)\n"},
      {"esc\x1b[7m", "esc\\x1b[7m", true, "treepath",
       "cannot find the label font ROOT/run/times.ttf (No such file or directory); build it "
       "(./graphsheets builds what a command needs)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const fs::path root = dir / c.folder;
    const std::string front = lay_out(root, "build");
    if (!c.with_tool) fs::remove(root / "bin" / "export-pages");
    const CommandResult r = run_command({front, "export", c.program, (dir / "out").string()});
    EXPECT_EQ(r.status, 1);
    std::string message = c.message;
    message.replace(message.find("ROOT"), 4, (dir / c.shown).string());
    EXPECT_EQ(r.err, "graphsheets: " + message);
  }
}

}  // namespace
