// The exports many tests compare with, made once.
#include "tests/support/exports.h"

#include "tests/support/process.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The arguments after export-pages, with FILE for where the export goes; the same as the
// fixture's in tests/CMakeLists.txt.
std::vector<std::string> arguments_of(const std::string& name) {
  if (name == "png" || name == "handout.pdf") return {"all", "FILE"};
  if (name == "letter.pdf") return {"all", "FILE", "--paper", "letter"};
  return {};
}

// This process's own exports, for a run outside ctest; each made once, its outcome kept.
std::string make_own(const std::string& export_pages, const std::string& name) {
  static std::unique_ptr<ScratchFolder> folder;
  static std::map<std::string, CommandResult> made;
  if (!folder) folder = std::make_unique<ScratchFolder>("shared-exports");
  const std::string path = (fs::path(folder->path()) / name).string();
  if (!made.count(name)) {
    std::vector<std::string> command{export_pages};
    for (const std::string& arg : arguments_of(name)) command.push_back(arg == "FILE" ? path : arg);
    made[name] = run_command(command);
  }
  EXPECT_EQ(made[name].status, 0) << "export-pages for " << name << ": " << made[name].err;
  return path;
}

}  // namespace

std::string shared_export(const std::string& export_pages, const std::string& name) {
  if (arguments_of(name).empty()) {
    ADD_FAILURE() << "no shared export " << name;
    return name;
  }
  const char* shared = std::getenv("GRAPHSHEETS_SHARED_EXPORTS");
  if (shared == nullptr || *shared == '\0') return make_own(export_pages, name);
  const std::string path = (fs::path(shared) / name).string();
  EXPECT_TRUE(fs::exists(path)) << "no " << path << ": ctest makes it before the tests that "
                                << "read it (the shared_exports fixture)";
  return path;
}
