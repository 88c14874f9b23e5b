#include "frontend/places.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool is_there(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// A link counts even when what it leads to is gone: the package's font is a link to
// Debian's font, and a missing font is then reported where it was looked for.
bool is_there_or_linked(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string normal(const fs::path& path) { return path.lexically_normal().string(); }

}  // namespace

Places find_places(const std::string& exe_dir) {
  const fs::path exe = exe_dir;
  const fs::path lib = exe / ".." / "lib" / "graphsheets";
  const fs::path share = exe / ".." / "share" / "graphsheets";
  return {normal(is_there(lib / "export-pages") ? lib : exe),
          normal(is_there_or_linked(share / "times.ttf") ? share : exe / ".." / "run")};
}

std::string executable_folder() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}
