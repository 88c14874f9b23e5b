// Scratch folders that leave nothing behind.
#include "tests/support/scratch.h"

#include "pages/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The running test's name as a file name can hold it: a parameterised test's
// "Case/0" as "Case-0".
std::string current_test_tag() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string tag = test != nullptr ? test->name() : "suite";
  for (char& c : tag)
    if (c == '/') c = '-';
  return tag;
}

// A test may leave folders it made read-only (an install under test) or unreadable;
// their owner may open them again, which is all removing them needs.
void make_removable(const fs::path& path) {
  std::error_code ignored;
  if (fs::is_symlink(path, ignored)) return;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  if (!fs::is_directory(path, ignored)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ignored))
    make_removable(entry.path());
}

}  // namespace

ScratchFolder::ScratchFolder() : ScratchFolder(current_test_tag()) {}

ScratchFolder::ScratchFolder(const std::string& tag) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") +
                        "/graphsheets-" + tag + "-XXXXXX";
  // No folder is no path: a test must not go on to write into "/" instead.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
  path_ = pattern;
  // Open to the unprivileged user some cases run as; mkdtemp makes it its owner's alone.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  fs::remove_all(path_, error);
  if (error) {
    make_removable(path_);
    error.clear();
    fs::remove_all(path_, error);
  }
  if (error) ADD_FAILURE() << "cannot remove the scratch folder " << path_ << ": " << error.message();
}

std::map<std::string, std::string> contents_of(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      contents[name] = "/";
    } else {
      contents[name] = read_file(entry.path().string());
    }
  }
  return contents;
}
