// Writing export folders, and clearing out what an older export left in them.
#include "pages/export.h"

#include "pages/files.h"
#include "pages/html.h"
#include "pages/png.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Whether `name` is of the form the page files are written in, page-01.png and so on
// (%02d: two digits at least, no leading zero beyond them), and which page it is.
bool is_page_file(const std::string& name, std::size_t& number) {
  constexpr std::string_view prefix = "page-", suffix = ".png";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  const std::size_t length = name.size() - prefix.size() - suffix.size();
  if (name.size() < prefix.size() + suffix.size() + 2) return false;
  const std::string digits = name.substr(prefix.size(), length);
  if (digits.size() > 2 && digits[0] == '0') return false;
  number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return true;
}

// Files of the export's own forms that this export did not write.
bool is_older_export_file(const std::string& name, std::size_t pages, bool with_output) {
  if (name == "stdout.txt") return !with_output;
  std::size_t number = 0;
  return is_page_file(name, number) && (number == 0 || number > pages);
}

}  // namespace

bool make_export_folder(const std::string& dir, std::string& error) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    error = "cannot write pages into " + dir + ": it is not a folder";
    return false;
  }
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the folder " + dir + ": " + ec.message();
    return false;
  }
  return true;
}

bool write_export_folder(const ProgramPages& rendered, const std::string& dir,
                         bool with_output, std::string& error) {
  if (!write_png_pages(rendered, dir, error)) return false;
  if (!with_output) return true;
  const std::string path = (fs::path(dir) / "stdout.txt").string();
  std::string why;
  if (write_text_file(path, rendered.output, why)) return true;
  error = "cannot write " + path + ": " + why;
  return false;
}

bool remove_older_export(const std::string& dir, std::size_t pages, bool with_output,
                         std::string& error) {
  std::error_code ec;
  for (fs::directory_iterator i(dir, ec), end; !ec && i != end; i.increment(ec)) {
    const std::string name = i->path().filename().string();
    std::error_code status_error;
    const fs::file_type type = i->symlink_status(status_error).type();
    if (type != fs::file_type::regular && type != fs::file_type::symlink) continue;
    if (!is_older_export_file(name, pages, with_output)) continue;
    if (!fs::remove(i->path(), ec) && ec) break;
  }
  if (!ec) return true;
  error = "cannot remove the older export in " + dir + ": " + ec.message();
  return false;
}

bool write_index(std::span<const ProgramPages> programs, const std::string& dir,
                 std::string& error) {
  const std::string path = (fs::path(dir) / "index.html").string();
  std::string why;
  if (write_text_file(path, render_index(programs), why)) return true;
  error = "cannot write " + path + ": " + why;
  return false;
}
