// export-pages and the error paths a user meets, run as the real executables.
#include "tests/support/pages.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"

#include "pages/pages.h"
#include "pages/png.h"
#include "programs/registry.h"

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string export_pages = std::string(BIN_DIR) + "/export-pages";
const std::string bin = BIN_DIR;

class Export : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path dir = scratch.path();
};

int lines_in(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

std::string page_file(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02d.png", page);
  return name;
}

std::size_t distinct_colours(const RgbImage& image) {
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < image.rgb.size(); i += 3)
    colours.insert(image.rgb[i] << 16 | image.rgb[i + 1] << 8 | image.rgb[i + 2]);
  return colours.size();
}

// Pages in 2, 3, 5 and 17 colours, each colour's pixels scattered so that a pixel
// packed into the wrong bits of its byte, or a palette entry with its channels swapped,
// reads back as another colour.
TEST_F(Export, IndexedPagesReadBackAsTheirPixelsAtEveryDepth) {
  for (const std::uint32_t colours : {2u, 3u, 5u, 17u}) {
    Page page;
    for (std::uint32_t c = 0; c < colours; ++c) page.palette.push_back(0x102030u * (c + 1) ^ 0x00ff00u * (c & 1));
    page.indices.resize(static_cast<std::size_t>(page_width) * page_height);
    for (std::size_t i = 0; i < page.indices.size(); ++i)
      page.indices[i] = static_cast<std::uint8_t>((i * 7 + i / page_width) % colours);
    const std::string path = (dir / ("colours-" + std::to_string(colours) + ".png")).string();
    std::string error;
    ASSERT_TRUE(write_page_png(path, page, error)) << error;
    RgbImage image;
    ASSERT_TRUE(read_png(path, image, error)) << error;
    EXPECT_EQ(image.rgb, page_rgb(page)) << colours << " colours";
  }
}

TEST_F(Export, WritesEveryPageAsIndexedPngAndPassesTheReportThrough) {
  const fs::path out = dir / "new" / "folder";
  const Program& census5 = *find_program("census5");  // its pages and report, one run's
  const CommandResult r = run_command({export_pages, census5.name, out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, census5.report);
  const ProgramRun run = run_program(census5.run);
  ASSERT_EQ(static_cast<int>(run.pages.size()), census5.waits);
  for (int page = 1; page <= census5.waits; ++page) {
    const std::string name = page_file(page);
    RgbImage image;
    std::string error;
    ASSERT_TRUE(read_png((out / name).string(), image, error)) << name << ": " << error;
    EXPECT_TRUE(same_pixels(image, run.pages[page - 1], "export-" + name));
    // Indexed colour (type 3) at the fewest bits that name the page's colours, its
    // palette (the chunk after IHDR) holding each colour once.
    const std::string bytes = read_file((out / name).string());
    const std::size_t colours = distinct_colours(image);
    EXPECT_EQ(bytes[24], colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8) << name;
    EXPECT_EQ(bytes[25], 3) << name;
    EXPECT_EQ(bytes.substr(37, 4), "PLTE") << name;
    EXPECT_EQ(static_cast<unsigned char>(bytes[36]), 3 * colours) << name;
  }
  EXPECT_FALSE(fs::exists(out / page_file(census5.waits + 1)));
  // The pages, their presenter and the record of them, nothing else.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()),
            census5.waits + 2);
  EXPECT_TRUE(fs::is_regular_file(out / ".graphsheets-export"));
  EXPECT_TRUE(fs::is_regular_file(out / "present.html"));
}

TEST_F(Export, SameRunSameBytes) {
  ASSERT_EQ(run_command({export_pages, "census4", dir / "a"}).status, 0);
  ASSERT_EQ(run_command({export_pages, "census4", dir / "b"}).status, 0);
  for (const char* page : {"page-01.png", "page-02.png"}) {
    const std::string a = read_file((dir / "a" / page).string());
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, read_file((dir / "b" / page).string())) << page;
  }
}

TEST_F(Export, RefusesWhatItCannotDo) {
  std::FILE* f = std::fopen((dir / "file").c_str(), "w");
  std::fclose(f);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"census9", dir}, 2,
       "export-pages: unknown program \"census9\"; the programs are " +
           std::string(program_names()) + ", or all for every one\n"},
      {{}, 2, "export-pages: usage: export-pages PROGRAM|all DIR"},
      {{"census3", dir / "file" / "pages"}, 1,
       "export-pages: cannot create the folder " + (dir / "file" / "pages").string()},
      {{"census3", dir / "file"}, 1,
       "export-pages: cannot write pages into " + (dir / "file").string()},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command{export_pages};
    command.insert(command.end(), c.args.begin(), c.args.end());
    const CommandResult r = run_command(command);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << shown;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << shown << ": " << r.err;
    EXPECT_EQ(lines_in(r.err), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// With no display at all, or one that refuses connections, a program says so in one
// line and exits 1 instead of waiting on a window nobody sees.
TEST(NoDisplay, ProgramsSaySoAndExit) {
  const struct {
    const char* program;
    std::vector<std::string> display;
    std::string message;
  } cases[] = {
      {"census3", {}, "census3: cannot start the display: no display (DISPLAY is not set); "},
      {"census5", {"DISPLAY=:59999"},
       "census5: cannot start the display: cannot connect to the display :59999"},
  };
  for (const auto& c : cases) {
    const CommandResult r =
        run_command({bin + "/" + c.program},
                    {.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, .set = c.display});
    EXPECT_EQ(r.status, 1) << c.program;
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(lines_in(r.err), 1) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
