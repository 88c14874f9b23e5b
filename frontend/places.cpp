/*
 * Reads the executable's link in /proc and builds the tool and font folders from it, checking only
 * the lib folder on disk.
 */
#include "frontend/places.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// An error counts as no folder instead of throwing.
bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Purely textual: /usr/bin/../lib becomes /usr/lib.
std::string normal(const fs::path& path) { return path.lexically_normal().string(); }

}  // namespace

Places find_places(const std::string& exe_dir) {
  const fs::path exe = exe_dir;
  const fs::path lib = exe / ".." / "lib" / "graphsheets";
  if (is_folder(lib)) return {normal(lib), normal(exe / ".." / "share" / "graphsheets"), true};
  return {normal(exe), normal(exe / ".." / "run"), false};
}

std::string executable_folder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}
