#include "frontend/places.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string normal(const fs::path& path) { return path.lexically_normal().string(); }

std::string working_directory(std::string& error) {
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) {
    error = std::string("cannot read the working directory: ") + std::strerror(errno);
    return "";
  }
  std::string folder = cwd;
  std::free(cwd);
  return folder;
}

// The real path of `path`, every link and ".." in it followed by the system; "" when
// some part of it is missing.
std::string real_path(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) != nullptr ? std::string(real) : std::string();
}

// Where the last name of `path` begins: just after the last '/' that has a name after it.
std::size_t last_name_at(const std::string& path) {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return 0;
  const std::size_t slash = path.rfind('/', end);
  return slash == std::string::npos ? 0 : slash + 1;
}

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

std::string resolve_user_path(const std::string& typed, std::string& error) {
  std::string path = typed;
  if (typed.empty() || typed[0] != '/') {
    const std::string cwd = working_directory(error);
    if (cwd.empty()) return "";
    path = cwd + "/" + typed;
  }
  // The part before the last name is what the system resolves, "." and ".." as last
  // names included; a part that does not exist yet is kept as typed after the longest
  // one that does.
  const std::size_t name = last_name_at(path);
  const std::string last = path.substr(name, path.find('/', name) - name);
  std::size_t split = last == "." || last == ".." ? path.size() : name;
  for (;;) {
    const std::size_t head_end = split == 0 ? 0 : path.find_last_not_of('/', split - 1) + 1;
    const std::string head = path.substr(0, head_end);
    const std::string real = head.empty() ? "/" : real_path(head);
    if (!real.empty()) {
      const std::string rest = path.substr(head_end);
      if (rest.empty()) return real;
      return (real == "/" ? "" : real) + (rest[0] == '/' ? "" : "/") + rest;
    }
    split = last_name_at(head);
  }
}
