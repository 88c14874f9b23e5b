// The README's gallery, docs/gallery/PROGRAM-page-NN.png, against a fresh export: the
// pictures it shows are the programs' pages as they are now, to the pixel.
#include "tests/support/exports.h"
#include "tests/support/pages.h"
#include "tests/support/pictures.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"
#include "tests/support/text.h"
#include "programs/registry.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string bin = BIN_DIR;
const fs::path gallery = fs::path(SOURCE_DIR) / "docs" / "gallery";
const fs::path readme = fs::path(SOURCE_DIR) / "README.md";

// Each program's folder in the registry: programs of one folder are siblings, built
// from the same code (census5 and the other censuses).
std::map<std::string, std::string> program_folders() {
  std::map<std::string, std::string> folders;
#define GRAPHSHEETS_PROGRAM(name, folder, ...) folders[name] = #folder;
#include "programs/registry.def"
#undef GRAPHSHEETS_PROGRAM
  return folders;
}

std::set<std::string> gallery_files() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(gallery))
    names.insert(entry.path().filename().string());
  return names;
}

// The programs' pages: every picture but the PDF handout's first page, the PDF tests' own,
// the presenter's full-screen frame, the presenter tests' own, and the browser
// presenter's screenshot, the browser tests' own.
std::set<std::string> program_pictures() {
  std::set<std::string> names = gallery_files();
  names.erase("handout-page-01.png");
  names.erase("full-screen-1920x1080.png");
  names.erase("web-presenter.png");
  return names;
}

// "gridroutes-page-02.png" is gridroutes' page-02.png.
struct GalleryPage {
  std::string program, page;  // "gridroutes", "page-02"
};

GalleryPage parse(const std::string& name) {
  const std::string ending = "-page-NN.png";
  if (name.size() <= ending.size()) return {};
  const std::size_t dash = name.size() - ending.size();
  if (name.compare(dash, 6, "-page-") != 0 || run_of(name, dash + 6, is_digit).size() != 2 ||
      name.compare(dash + 8, 4, ".png") != 0)
    return {};
  return {name.substr(0, dash), name.substr(dash + 1, 7)};
}

// The programs the README's table has a row for, in its order. A program gains its row,
// and its folder a picture, together, when its documentation is ready.
std::vector<std::string> readme_programs() {
  std::vector<std::string> names;
  for (const auto& [program, row] : named_rows(read_file(readme.string())))
    names.push_back(program);
  return names;
}

// One program of each folder the README's table lists stands for its siblings, its
// first page among those shown, and every picture is a page its program has.
TEST(Gallery, HoldsPagesOfOneProgramOfEachFolder) {
  const std::map<std::string, std::string> folders = program_folders();
  std::map<std::string, std::set<std::string>> shown;  // folder: the programs shown for it
  std::map<std::string, std::set<std::string>> pages;  // program: its pages shown
  for (const std::string& name : program_pictures()) {
    SCOPED_TRACE(name);
    const GalleryPage g = parse(name);
    ASSERT_FALSE(g.program.empty()) << "not named PROGRAM-page-NN.png";
    const Program* program = find_program(g.program);
    ASSERT_NE(program, nullptr) << "no program " << g.program << " in the registry";
    const int page = std::stoi(g.page.substr(5));
    EXPECT_TRUE(page >= 1 && page <= program->waits) << program->name << " has " << program->waits;
    shown[folders.at(g.program)].insert(g.program);
    pages[g.program].insert(g.page);
  }
  std::set<std::string> listed_folders, folders_shown;
  for (const std::string& program : readme_programs())
    if (folders.count(program)) listed_folders.insert(folders.at(program));
  ASSERT_FALSE(listed_folders.empty()) << "the README's table lists no program";
  for (const auto& [folder, programs] : shown) {
    folders_shown.insert(folder);
    EXPECT_EQ(programs.size(), 1u) << folder << " is shown by more than one program";
  }
  EXPECT_EQ(folders_shown, listed_folders);
  for (const auto& [program, its_pages] : pages)
    EXPECT_TRUE(its_pages.count("page-01")) << program << " is shown without its first page";
}

TEST(Gallery, EveryPictureIsTheFreshlyExportedPage) {
  const fs::path out = shared_export(bin + "/export-pages", "png");
  for (const std::string& name : program_pictures()) {
    SCOPED_TRACE(name);
    const GalleryPage g = parse(name);
    ASSERT_FALSE(g.program.empty()) << "not named PROGRAM-page-NN.png";
    const fs::path fresh = out / g.program / (g.page + ".png");
    ASSERT_TRUE(fs::exists(fresh)) << "the export has no " << g.program << "/" << g.page << ".png";
    EXPECT_TRUE(stored_picture_is_fresh((gallery / name).string(), fresh.string()));
  }
}

// A stored picture whose pixels are not the fresh one's fails, naming the command that
// refreshes it; recording writes the fresh picture's bytes over it.
TEST(Gallery, AStalePictureNamesTheCommandThatRefreshesIt) {
  const ScratchFolder scratch;
  const std::string stale = scratch.path() + "/stale.png", fresh = scratch.path() + "/fresh.png";
  const std::uint8_t white[3] = {255, 255, 255}, red[3] = {255, 0, 0};
  std::string error;
  ASSERT_TRUE(write_png(stale, white, 1, 1, error)) << error;
  ASSERT_TRUE(write_png(fresh, red, 1, 1, error)) << error;
  const ::testing::AssertionResult checked = stored_picture_is_fresh(stale, fresh, false);
  fs::remove(fs::path(scratch.path()).filename().string() + "-stale-actual.png");
  fs::remove(fs::path(scratch.path()).filename().string() + "-stale-diff.png");
  ASSERT_FALSE(checked);
  EXPECT_NE(std::string(checked.message()).find(stale + " is stale"), std::string::npos)
      << checked.message();
  EXPECT_TRUE(std::string(checked.message()).ends_with("; refresh it with ./graphsheets record"))
      << checked.message();
  EXPECT_TRUE(stored_picture_is_fresh(stale, fresh, true));
  EXPECT_EQ(read_file(stale), read_file(fresh));
  EXPECT_TRUE(stored_picture_is_fresh(stale, fresh, false));
}

// The README's table lists the programs in the registry's order, each once and none
// that is not one; a program it has no row for yet fails nothing.
TEST(Gallery, ReadmeListsTheProgramsInTheRegistrysOrder) {
  const std::vector<std::string> listed = readme_programs();
  std::vector<std::string> in_order;  // the registry's programs that have a row
  for (const Program& p : all_programs())
    if (std::find(listed.begin(), listed.end(), p.name) != listed.end()) in_order.push_back(p.name);
  EXPECT_EQ(listed, in_order);
}

// Each picture stands in the README's table on its program's row, beside the
// description, and the README shows no picture the gallery lacks.
TEST(Gallery, ReadmeShowsEachPictureBesideItsProgram) {
  const std::string text = read_file(readme.string());
  std::map<std::string, std::string> rows;  // program name: its table row
  for (const auto& [program, row] : named_rows(text)) rows[program] = row;
  for (const std::string& name : program_pictures()) {
    const std::string program = parse(name).program;
    ASSERT_TRUE(rows.count(program)) << "no README row for " << program;
    EXPECT_NE(rows[program].find("<img src=\"docs/gallery/" + name + "\""), std::string::npos)
        << name << " is not on the row of " << program;
  }
  const std::string folder = "docs/gallery/";
  for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
    const std::string stem = run_of(text, at + folder.size(), is_name_char);
    if (stem.empty() || text.compare(at + folder.size() + stem.size(), 4, ".png") != 0) continue;
    EXPECT_TRUE(gallery_files().count(stem + ".png")) << "the README shows a missing " << stem << ".png";
  }
}

}  // namespace
