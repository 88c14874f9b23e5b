// Frames as a pure function of the step, and written as files by the watcher.
#include "commands/faults.h"
#include "commands/program_names.h"
#include "programs/registry.h"
#include "tests/support/pages.h"
#include "tests/support/scratch.h"
#include "watch/frames.h"
#include "watch/watchers.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

// A frame drawn again, after others, is the same frame.
TEST(Frames, TheSameWhateverWasDrawnBefore) {
  for (const Program& p : all_programs()) {
    if (!runs_a_search(p.name)) continue;
    const Recording r = record_search(p);
    const int last = static_cast<int>(r.steps.size()) - 1;
    const Page first = frame_page(r, last / 2);
    ASSERT_FALSE(first.indices.empty()) << p.name;
    frame_page(r, last);
    frame_page(r, 0);
    const Page again = frame_page(r, last / 2);
    EXPECT_EQ(page_rgb(first), page_rgb(again)) << p.name;
    EXPECT_NE(page_rgb(frame_page(r, 0)), page_rgb(frame_page(r, last))) << p.name;
  }
}

// What the words say at steps whose search is known.
TEST(Frames, WordsOfKnownSteps) {
  const struct {
    const char* program;
    int step;  // from 0
    const char* words;
  } cases[] = {
      {"gridroutes", 0, "start at 0"},
      {"gridroutes", 1, "at 0, step to 1"},
      {"gridroutes", 2, "at 1, step to 2"},
      {"census3", 0, "graph 0: 0 reaches no other vertex: not connected"},
      {"census3", 1, "graph 1: 0 reaches 1 only: not connected"},
      {"census3", 4, "graph 4: 0 reaches no other vertex: not connected"},
      {"census4", 12, "graph 12: 0 reaches 3 only: not connected"},
      {"census5", 7, "graph 7: 0 reaches 1, 2 and 3 only: not connected"},
      {"census3", 7, "graph 7: 0 reaches all the others: connected"},
      {"k6paths", 1, "at 0, step to 1"},
      // Two calls over, on 5 and on 4: the search is at 3 again.
      {"allroutes", 6, "back from 5 to 3; at 3, step to 5: route 2 found"},
      // Three, on 20, 15 and 16: at 21 again, where 20 is free once more.
      {"gridroutes", 87, "back from 20 to 21; at 21, step to 20"},
      {"treepath", 0, "first chain: the parent of 3 is 1"},
      {"treepath", 2, "second chain: the parent of 18 is 14"},
      {"treepath", 8, "1 is on both chains: they meet at 1, a path of 6 vertices"},
  };
  for (const auto& c : cases) {
    const Recording r = record_search(*find_program(c.program));
    EXPECT_EQ(describe_step(r, c.step), c.words) << c.program << " step " << c.step + 1;
  }
}

// A refusal and a back-up in words, and the route found, as the search goes from
// 0 1 2 3 4 on: after the first route the search backs up and tries again.
TEST(Frames, RefusalsBacksAndFindsInWords) {
  const Recording r = record_search(*find_program("gridroutes"));
  const int first_find = r.finds[0];
  EXPECT_NE(describe_step(r, first_find).find(": route 1 found"), std::string::npos)
      << describe_step(r, first_find);
  EXPECT_EQ(describe_step(r, first_find + 1).rfind("back from 24", 0), 0u)
      << describe_step(r, first_find + 1);
  bool refused = false;
  for (int s = 0; s < 200 && !refused; ++s)
    refused = describe_step(r, s).find("on the route, refused") != std::string::npos;
  EXPECT_TRUE(refused);
}

// watcher --frames writes exactly the chosen frames, as frame_page draws them.
TEST(Frames, WrittenAsFilesWithNoDisplay) {
  const ScratchFolder dir("watch-frames");
  const CommandResult run = run_command({BIN_DIR "/watcher", "--frames", "k6paths", "1-3,last",
                                     dir.path()},
                                    {.unset = {"DISPLAY"}});
  ASSERT_EQ(run.status, 0) << run.err;
  const Recording r = record_search(*find_program("k6paths"));
  const int last = static_cast<int>(r.steps.size()) - 1;
  for (const int step : {0, 1, 2, last}) {
    RgbImage image;
    std::string error;
    ASSERT_TRUE(read_png(dir.path() + "/" + frame_file_name(r, step), image, error)) << error;
    EXPECT_EQ(image.rgb, page_rgb(frame_page(r, step))) << "step " << step + 1;
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 4u);
}

// Through the front end: the folder as the user typed it, from the user's own folder;
// and with no display, the window refused with the way to the frames.
TEST(Frames, TheFrontEndWritesThemWhereTheUserSays) {
  const ScratchFolder dir("watch-front");
  const CommandResult run = run_command({BIN_DIR "/graphsheets", "frames", "treepath", "2,last", "out"},
                                        {.folder = dir.path(), .unset = {"DISPLAY"}});
  ASSERT_EQ(run.status, 0) << run.err;
  const Recording r = record_search(*find_program("treepath"));
  for (const int step : {1, static_cast<int>(r.steps.size()) - 1}) {
    RgbImage image;
    std::string error;
    ASSERT_TRUE(read_png(dir.path() + "/out/" + frame_file_name(r, step), image, error)) << error;
    EXPECT_EQ(image.rgb, page_rgb(frame_page(r, step)));
  }
  const CommandResult window =
      run_command({BIN_DIR "/graphsheets", "watch", "treepath"},
                  {.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}});
  EXPECT_EQ(window.status, 1);
  EXPECT_NE(window.err.find("graphsheets frames treepath 1-5,last DIR"), std::string::npos) << window.err;
}

TEST(Frames, AStepListThatNamesNoStepIsRefused) {
  const ScratchFolder dir("watch-refused");
  for (const char* list : {"0", "x", "5-2", "999999"}) {
    const CommandResult run =
        run_command({BIN_DIR "/watcher", "--frames", "k6paths", list, dir.path()}, {.unset = {"DISPLAY"}});
    EXPECT_EQ(run.status, 2) << list;
    EXPECT_NE(run.err.find("names no steps"), std::string::npos) << run.err;
  }
}

// A program that counts without a search has no steps: the watcher and the front end
// say so in one line, whether it is to be watched or its frames written.
TEST(Frames, AProgramWithoutASearchIsRefused) {
  const ScratchFolder dir("watch-nothing");
  for (const Program& p : all_programs()) {
    if (runs_a_search(p.name)) continue;
    const std::string words = nothing_to_watch(p.name) + "\n";
    const struct {
      std::vector<std::string> argv;
      std::string err;
    } cases[] = {
        {{BIN_DIR "/watcher", p.name}, "watcher: " + words},
        {{BIN_DIR "/watcher", "--frames", p.name, "1", dir.path()}, "watcher: " + words},
        {{BIN_DIR "/graphsheets", "watch", p.name}, "graphsheets: " + words},
        {{BIN_DIR "/graphsheets", "frames", p.name, "1", dir.path()}, "graphsheets: " + words},
    };
    for (const auto& c : cases) {
      const CommandResult run = run_command(c.argv, {.unset = {"DISPLAY"}});
      EXPECT_EQ(run.status, 2) << c.argv[1];
      EXPECT_EQ(run.err, c.err);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// The frames' faults in the export's words (tests/pages/export_ownership_test.cpp): a
// link to nowhere named as such, control characters in a path shown escaped so that the
// message stays one line, and the file that could not be written and why.
TEST(Frames, FaultsAreWordedAsTheExportWordsThem) {
  const ScratchFolder scratch("watch-faults");
  const std::string d = scratch.path();
  std::fclose(std::fopen((d + "/file").c_str(), "w"));
  std::filesystem::create_symlink(d + "/missing", d + "/dangling");
  std::filesystem::create_directories(d + "/frames");
  std::filesystem::create_directories(d + "/ro");
  std::filesystem::create_directories(d + "/small");
  const std::string nowhere = ": it is a link to " + d + "/missing, a place that does not "
                              "exist; make that folder, or remove the link\n";
  const bool root = geteuid() == 0;
  const bool read_only = root && mount("graphsheets-test", (d + "/ro").c_str(), "tmpfs",
                                       MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") == 0;
  const bool small = root && mount("graphsheets-test", (d + "/small").c_str(), "tmpfs",
                                   MS_NOSUID | MS_NODEV, "size=8k") == 0;
  if (!root) std::filesystem::permissions(d + "/ro", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
  const struct {
    std::string target;  // typed in the scratch folder
    bool runs;           // the case can be made here
    std::string err;     // after "watcher: "
  } cases[] = {
      {"dangling", true, "cannot write pages into dangling" + nowhere},
      {"dangling/deeper", true,
       "cannot write pages into dangling/deeper: dangling is a link to " + d +
           "/missing, a place that does not exist; make that folder, or remove the link\n"},
      {"file/nl\nname\x1b[31mRED", true,
       "cannot create the folder file/nl\\nname\\x1b[31mRED: Not a directory\n"},
      {"file", true, "cannot write pages into file: it is not a folder\n"},
      {"ro", read_only || !root, "cannot write ro/step-00001.png: " +
                                     std::string(root ? "Read-only file system" : "Permission denied") +
                                     "\n"},
      // Which frame fills the disk is the frames' sizes': the first of the three that
      // does not fit is named, and the line is the same but for its number.
      {"small", small, "cannot write small/step-0000N.png: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.target));
    if (!c.runs) continue;
    const CommandResult r = run_command({BIN_DIR "/graphsheets", "frames", "gridroutes", "1-3", c.target},
                                        {.folder = d, .unset = {"DISPLAY"}});
    EXPECT_EQ(r.status, 1);
    std::string err = r.err;
    if (const std::size_t n = c.err.find("0000N"); n != std::string::npos && err.size() > n + 13 &&
                                                   err[n + 13] >= '1' && err[n + 13] <= '3')
      err[n + 13] = 'N';
    EXPECT_EQ(err, "watcher: " + c.err);
  }
  if (read_only) umount2((d + "/ro").c_str(), MNT_DETACH);
  if (small) umount2((d + "/small").c_str(), MNT_DETACH);
}

}  // namespace
