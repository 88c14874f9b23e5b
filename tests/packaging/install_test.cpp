// The suite as `cmake --install` lays it out under a prefix of its own: exactly the
// files it should hold, the installed front end exporting every page from another
// folder as a user who cannot write there, and the desktop's files passing their own
// validators.
#include "tests/support/pages.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"
#include "programs/registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string build = BUILD_DIR;
const std::string source = SOURCE_DIR;

// One install for the whole suite, read-only while the tests run (root ignores the
// modes, so the commands that must not write there run as nobody). The scratch folder
// makes its tree writable again to remove it.
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<ScratchFolder>("install");
    scratch = folder->path();
    prefix = scratch / "prefix";
    install = run_command({"cmake", "--install", build, "--prefix", prefix});
    run_command({"chmod", "-R", "a-w", prefix});
  }
  static void TearDownTestSuite() { folder.reset(); }
  void SetUp() override { ASSERT_EQ(install.status, 0) << install.out << install.err; }

  static std::unique_ptr<ScratchFolder> folder;
  static fs::path scratch, prefix;
  static CommandResult install;
};

std::unique_ptr<ScratchFolder> Installed::folder;
fs::path Installed::scratch, Installed::prefix;
CommandResult Installed::install;

// The command as an unprivileged user when the test runs as root.
std::vector<std::string> as_unprivileged(const std::vector<std::string>& command) {
  if (geteuid() != 0) return command;
  std::vector<std::string> wrapped{"runuser", "-u", "nobody", "--"};
  wrapped.insert(wrapped.end(), command.begin(), command.end());
  return wrapped;
}

// `text` as one word for sh, whatever it holds.
std::string shell_word(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Every file and link under `dir` by its path relative to `dir`, with its bytes (a
// link's target for a link).
std::map<std::string, std::string> contents_under(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().lexically_relative(dir).string();
    if (entry.is_symlink())
      files[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (!entry.is_directory())
      files[name] = read_file(entry.path().string());
  }
  return files;
}

// Sections of a desktop entry, each a map from key to value.
std::map<std::string, std::map<std::string, std::string>> read_desktop_entry(
    const std::string& text) {
  std::map<std::string, std::map<std::string, std::string>> sections;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) sections[section][line.substr(0, equals)] = line.substr(equals + 1);
  }
  return sections;
}

// Stand-ins for the tools only a source checkout may call, first on the PATH: each
// notes its call in DIR/spied.txt and fails.
fs::path make_spies(const fs::path& dir) {
  const fs::path spies = dir / "spies";
  fs::create_directory(spies);
  for (const char* tool : {"apt-get", "apt", "dpkg-query", "cmake", "make", "sudo"}) {
    const fs::path spy = spies / tool;
    std::ofstream(spy) << "#!/bin/sh\necho \"$0 $*\" >>" << shell_word((dir / "spied.txt").string())
                       << "\nexit 1\n";
    chmod(spy.c_str(), 0755);
  }
  return spies;
}

std::string desktop_file_name() { return std::string(APP_ID) + ".desktop"; }

// The whole layout: the front end alone on the PATH, its tools in the private folder,
// the font a link to Debian's file, and the desktop's files under share/.
TEST_F(Installed, HoldsExactlyTheSuitesFiles) {
  std::set<std::string> expected = {
      "bin/graphsheets",
      "lib/graphsheets/export-pages",
      "share/graphsheets/times.ttf",
      "share/applications/" + desktop_file_name(),
      "share/metainfo/" + std::string(APP_ID) + ".metainfo.xml",
      "share/man/man1/graphsheets.1",
  };
  if (HAVE_PRESENTER) expected.insert({"lib/graphsheets/presenter", "lib/graphsheets/watcher"});
  for (const Program& program : all_programs())
    expected.insert("lib/graphsheets/" + std::string(program.name));
  for (const char* size : {"48x48", "128x128", "256x256"})
    expected.insert("share/icons/hicolor/" + std::string(size) + "/apps/graphsheets.png");

  std::set<std::string> found;
  for (const auto& [name, bytes] : contents_under(prefix)) found.insert(name);
  EXPECT_EQ(found, expected);

  const fs::path font = prefix / "share/graphsheets/times.ttf";
  ASSERT_TRUE(fs::is_symlink(font)) << "the font is a copy, not a link";
  EXPECT_EQ(fs::read_symlink(font), fs::path(LABEL_FONT));
  for (const std::string& name : expected) {
    if (name.rfind("bin/", 0) != 0 && name.rfind("lib/", 0) != 0) continue;
    EXPECT_EQ(access((prefix / name).c_str(), X_OK), 0) << name << " is not executable";
  }
}

// The install's manifest, which uninstalling reads, names every file it wrote, the
// ones written by the install's own script (the menu entry, the font link) too.
TEST_F(Installed, ManifestNamesEveryFileForUninstalling) {
  std::set<std::string> listed, found;
  std::istringstream manifest(read_file(build + "/install_manifest.txt"));
  for (std::string line; std::getline(manifest, line);) listed.insert(line);
  for (const auto& [name, bytes] : contents_under(prefix)) found.insert((prefix / name).string());
  EXPECT_EQ(listed, found);
}

// The installed front end, started from / by a user who cannot write under the prefix,
// writes exactly the build's export.
TEST_F(Installed, ExportsWhatTheBuildExportsFromAnyFolderAsAnyUser) {
  const fs::path out = scratch / "installed", reference = scratch / "build";
  fs::create_directory(out);
  chmod(out.c_str(), 0777);
  const fs::path spies = make_spies(out);
  const CommandResult installed = run_command(
      as_unprivileged({"env", "PATH=" + spies.string() + ":/usr/bin:/bin", prefix / "bin/graphsheets",
                       "export", "all", out / "pages"}),
      {.folder = "/"});
  ASSERT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(read_file((out / "spied.txt").string()), "") << "the installed front end built";
  const CommandResult built =
      run_command({BIN_DIR "/export-pages", "all", reference}, {.folder = RUN_DIR});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(installed.out, built.out);

  const auto expected = contents_under(reference), actual = contents_under(out / "pages");
  ASSERT_FALSE(expected.empty());
  for (const auto& [name, bytes] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) {
      ADD_FAILURE() << name << " is missing from the installed export";
    } else {
      EXPECT_TRUE(found->second == bytes) << name << " differs from the build's";
    }
  }
  for (const auto& [name, bytes] : actual)
    EXPECT_TRUE(expected.count(name)) << name << " is only in the installed export";
}

// The icons are squares of their folder's size, drawn from a page: white ground and the
// red of a route.
TEST_F(Installed, IconsAreSquaresOfTheirSizeFromAPage) {
  for (int size : {48, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    RgbImage icon;
    std::string error;
    ASSERT_TRUE(read_png((prefix / "share/icons/hicolor" / folder / "apps/graphsheets.png").string(),
                         icon, error))
        << error;
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    EXPECT_GT(count_colour(icon, rgb_white), size * size / 4);
    int reddish = 0;
    for (std::size_t i = 0; i + 2 < icon.rgb.size(); i += 3)
      reddish += icon.rgb[i] > 200 && icon.rgb[i + 1] < 100 && icon.rgb[i + 2] < 100;
    EXPECT_GT(reddish, size * size / 50) << "no route drawn";
  }
}

// The menu entry passes desktop-file-validate, opens the presenter on all eight through
// the installed front end, and has one action for each program in the registry's order.
TEST_F(Installed, MenuEntryPresentsAllAndEachProgram) {
  const fs::path entry = prefix / "share/applications" / desktop_file_name();
  const CommandResult validated = run_command({"desktop-file-validate", entry});
  EXPECT_EQ(validated.status, 0);
  EXPECT_EQ(validated.out + validated.err, "");

  auto sections = read_desktop_entry(read_file(entry.string()));
  auto& main = sections["Desktop Entry"];
  const std::string front_end = (prefix / "bin/graphsheets").string();
  EXPECT_EQ(main["Exec"], front_end + " present all");
  EXPECT_EQ(main["Categories"], "Education;Math;");
  EXPECT_EQ(main["Icon"], "graphsheets");
  std::string actions;
  for (const Program& program : all_programs()) {
    const std::string name = program.name;
    actions += name + ";";
    EXPECT_EQ(sections["Desktop Action " + name]["Exec"], front_end + " present " + name);
    EXPECT_EQ(sections["Desktop Action " + name]["Name"], name);
  }
  EXPECT_EQ(main["Actions"], actions);
  EXPECT_EQ(sections.size(), all_programs().size() + 1) << "an action for no program";
}

// The metainfo passes appstreamcli's checks and shows every program page of the gallery
// (the handout's page beside them is a PDF's, not a window's).
TEST_F(Installed, MetainfoValidatesAndShowsTheGallery) {
  const fs::path metainfo = prefix / "share/metainfo" / (std::string(APP_ID) + ".metainfo.xml");
  const CommandResult validated =
      run_command({"appstreamcli", "validate", "--no-net", metainfo});
  EXPECT_EQ(validated.status, 0) << validated.out << validated.err;

  const std::string xml = read_file(metainfo.string());
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" + desktop_file_name() + "</launchable>"),
            std::string::npos);
  std::set<std::string> shown, gallery;
  // <image …>…/gallery/NAME</image>: NAME after the last /gallery/ of the element's text.
  for (std::size_t at = xml.find("<image"); at != std::string::npos; at = xml.find("<image", at + 1)) {
    const std::size_t open_end = xml.find('>', at);
    const std::size_t text_end = xml.find('<', open_end);
    if (open_end == std::string::npos || text_end == std::string::npos ||
        xml.compare(text_end, 8, "</image>") != 0)
      continue;
    const std::string text = xml.substr(open_end + 1, text_end - open_end - 1);
    const std::size_t folder = text.rfind("/gallery/");
    if (folder != std::string::npos && folder + 9 < text.size()) shown.insert(text.substr(folder + 9));
  }
  for (const auto& page : fs::directory_iterator(source + "/docs/gallery")) {
    const std::string name = page.path().filename().string();
    if (name.rfind("handout-", 0) != 0) gallery.insert(name);
  }
  EXPECT_FALSE(gallery.empty());
  EXPECT_EQ(shown, gallery);
}

// The man page renders with no warning from man or groff, and names every command and
// option that the installed front end's help lists.
TEST_F(Installed, ManPageRendersCleanAndCoversTheHelp) {
  const std::string page = prefix / "share/man/man1/graphsheets.1";
  const CommandResult rendered = run_command({"man", "--warnings", "-l", page}, {.set = {"MANWIDTH=80"}});
  EXPECT_EQ(rendered.status, 0);
  EXPECT_EQ(rendered.err, "");

  // Wide, so no word is broken across lines, and with its spaces made single.
  const CommandResult wide = run_command({"man", "-l", page}, {.set = {"MANWIDTH=1000"}});
  ASSERT_EQ(wide.status, 0) << wide.err;
  const CommandResult plain = run_command({"col", "-b"}, {.input = wide.out});
  const std::string text = " " + collapse_spaces(plain.out) + " ";
  const CommandResult help = run_command({prefix / "bin/graphsheets", "help"});
  ASSERT_EQ(help.status, 0) << help.err;
  std::istringstream lines(help.out);
  std::string line;
  int commands = 0;
  const auto command_char = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
  const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  while (std::getline(lines, line)) {
    // The first "graphsheets WORD" of the line is a command.
    for (std::size_t at = line.find("graphsheets "); at != std::string::npos;
         at = line.find("graphsheets ", at + 1)) {
      const std::string command = run_of(line, at + 12, command_char);
      if (command.empty()) continue;
      ++commands;
      EXPECT_NE(text.find("graphsheets " + command), std::string::npos)
          << "the man page's synopsis lacks " << command;
      break;
    }
    // Every --word of it is an option.
    for (std::size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at)) {
      const std::string option = run_of(line, at + 2, letter);
      if (option.empty()) {
        ++at;
        continue;
      }
      EXPECT_NE(text.find("--" + option), std::string::npos) << "the man page lacks --" << option;
      at += 2 + option.size();
    }
  }
  EXPECT_GT(commands, 3) << "help lists no commands:\n" << help.out;
  for (const Program& program : all_programs())
    EXPECT_NE(text.find(program.name), std::string::npos) << program.name;
}

}  // namespace
