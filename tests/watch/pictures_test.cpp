// The README's pictures of the view of a search, docs/watch/PROGRAM-step-N.png, against
// fresh frames: each is its step's frame as it is drawn now, to the pixel, and the
// README shows each of them, one at least of each kind of search.
#include "pages/files.h"
#include "pages/png.h"
#include "programs/registry.h"
#include "tests/support/pictures.h"
#include "tests/support/scratch.h"
#include "watch/frames.h"
#include "watch/watchers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path pictures = fs::path(SOURCE_DIR) / "docs" / "watch";

TEST(Pictures, EachIsAFreshFrameOfItsStep) {
  const ScratchFolder scratch;  // the fresh frames, written as ./graphsheets frames writes them
  std::set<SearchKind> kinds;
  const std::string readme = read_file(SOURCE_DIR "/README.md");
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(pictures)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::size_t at = name.rfind("-step-");
    ASSERT_NE(at, std::string::npos) << "not PROGRAM-step-N.png";
    const Program* program = find_program(name.substr(0, at));
    ASSERT_NE(program, nullptr);
    const Recording r = record_search(*program);
    const int step = std::stoi(name.substr(at + 6)) - 1;
    ASSERT_GE(step, 0);
    ASSERT_LT(step, static_cast<int>(r.steps.size()));
    ASSERT_EQ(name, std::string(program->name) + "-" + frame_file_name(r, step));
    std::string error;
    ASSERT_TRUE(write_frames(r, {step}, scratch.path(), error)) << error;
    EXPECT_TRUE(stored_picture_is_fresh(entry.path().string(),
                                        scratch.path() + "/" + frame_file_name(r, step)));
    EXPECT_NE(readme.find("docs/watch/" + name), std::string::npos) << "the README does not show it";
    kinds.insert(r.watcher->kind);
    ++seen;
  }
  EXPECT_GT(seen, 0);
  EXPECT_EQ(kinds.size(), 3u) << "a picture of each kind of search: a path, a census, a tree";
}

}  // namespace
