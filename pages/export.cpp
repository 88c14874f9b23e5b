// Writing export folders, and clearing out what an older export recorded there.
#include "pages/export.h"

#include "pages/files.h"
#include "pages/html.h"
#include "pages/png.h"
#include "pages/shown_path.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* record_name = ".graphsheets-export";
constexpr const char* output_name = "stdout.txt";
constexpr std::string_view record_heading =
    "# graphsheets: the files the last export wrote into this folder; the next export "
    "removes those it does not write again, and nothing else\n";

// `text` as the file `name` in `dir`; false, saying which file and why, when it cannot
// be written.
bool write_text_in(const std::string& dir, const char* name, const std::string& text,
                   std::string& error) {
  const std::string path = (fs::path(dir) / name).string();
  std::string why;
  if (write_text_file(path, text, why)) return true;
  error = "cannot write " + shown_path(path) + ": " + why;
  return false;
}

// Whether `name` is one an export writes: stdout.txt, present.html, or page_file_name(N)
// exactly.
bool is_export_file_name(std::string_view name) {
  if (name == output_name || name == presenter_file_name) return true;
  constexpr std::string_view prefix = "page-", suffix = ".png";
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  const std::string_view digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.empty() || digits.size() > 9) return false;
  std::size_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number > 0 && page_file_name(number) == name;
}

// What an export of `pages` pages writes, in the order its record lists them: a folder
// of every program's export holds its output, one program's own folder its presenter.
std::vector<std::string> export_files(std::size_t pages, bool with_output) {
  std::vector<std::string> names;
  for (std::size_t page = 1; page <= pages; ++page) names.push_back(page_file_name(page));
  names.emplace_back(with_output ? output_name : presenter_file_name);
  return names;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// No export writes a record near this size: a bigger one is not one of its own.
constexpr std::size_t record_limit = 1 << 20;

// The record's text as an export writes it, listing `names`.
std::string record_text(const std::vector<std::string>& names) {
  std::string text(record_heading);
  for (const std::string& name : names) text += name + "\n";
  return text;
}

// The record in `folder`, read no further than an export's own could reach; `found`
// says whether there is one, `untrusted` why it is not one an export wrote, when it is
// not: a link, a pipe or device (never read, so never waited on), larger than any.
std::string read_record_text(int folder, bool& found, std::string& untrusted) {
  const int fd = openat(folder, record_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  found = fd >= 0 || errno != ENOENT;
  if (fd < 0) {
    if (errno == ELOOP) untrusted = "it is a link";
    else if (errno != ENOENT) untrusted = std::strerror(errno);
    return "";
  }
  std::string bytes;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    untrusted = "it is not a plain file";
  } else if (static_cast<std::size_t>(status.st_size) > record_limit) {
    untrusted = "it is larger than any export writes";
  } else {
    char buffer[4096];
    ssize_t n;
    while (bytes.size() <= record_limit && (n = read(fd, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > record_limit) untrusted = "it is larger than any export writes";
  }
  close(fd);
  return untrusted.empty() ? bytes : "";
}

// The files the record in `folder` lists, trusted only as an export writes it: the
// heading, then distinct plain names of the export's own forms, one a line. Any other
// record (a path, "..", a stranger's name, a huge file) lists nothing, and `untrusted`
// says why.
std::vector<std::string> read_record(int folder, std::string& untrusted) {
  bool found = false;
  const std::string text = read_record_text(folder, found, untrusted);
  std::vector<std::string> names;
  if (!found || !untrusted.empty()) return names;
  for (std::size_t at = text.find('\n') + 1; at != 0 && at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string name = text.substr(at, end - at);
    if (is_export_file_name(name) && !contains(names, name)) names.push_back(name);
    at = end + 1;
  }
  if (record_text(names) == text) return names;
  untrusted = "it is not in the form an export writes";
  return {};
}

// What the record of `dir` lists; `note` says, in one line, why nothing is taken from
// one that is there but untrusted.
std::vector<std::string> recorded_files(const std::string& dir, std::string& note) {
  const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return {};
  std::string untrusted;
  std::vector<std::string> names = read_record(folder, untrusted);
  close(folder);
  if (!untrusted.empty())
    note = "the record " + shown_path((fs::path(dir) / record_name).string()) + " is not " +
           "an export's (" + untrusted + "): nothing is removed by it, and a fresh one is written";
  return names;
}

bool write_record(const std::string& dir, const std::vector<std::string>& names,
                  std::string& error) {
  return write_text_in(dir, record_name, record_text(names), error);
}

// Where a link leads, as it is written.
std::string link_target(const fs::path& link) {
  std::error_code ec;
  return fs::read_symlink(link, ec).string();
}

// `path` itself or the nearest folder above it that is a link to a place that does not
// exist, or "" when there is none.
fs::path dangling_link_on(const fs::path& path) {
  for (fs::path p = path; !p.empty(); p = p.parent_path()) {
    struct stat status {};
    if (lstat(p.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
        stat(p.c_str(), &status) != 0 && errno == ENOENT)
      return p;
    if (p == p.parent_path()) break;
  }
  return {};
}

std::string describe_dangling_link(const fs::path& dir, const fs::path& link) {
  const std::string what = link == dir ? "it" : shown_path(link.string());
  return "cannot write pages into " + shown_path(dir.string()) + ": " + what +
         " is a link to " + shown_path(link_target(link)) +
         ", a place that does not exist; make that folder, or remove the link";
}

}  // namespace

std::string page_file_name(std::size_t page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02zu.png", page);
  return name;
}

bool make_export_folder(const std::string& dir, std::string& error) {
  // Made first and judged after: another export may be making the same folder at once.
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::error_code ignored;
  if (fs::is_directory(dir, ignored)) return true;
  if (const fs::path link = dangling_link_on(dir); !link.empty())
    error = describe_dangling_link(dir, link);
  else if (fs::exists(dir, ignored))
    error = "cannot write pages into " + shown_path(dir) + ": it is not a folder";
  else
    error = "cannot create the folder " + shown_path(dir) + ": " + ec.message();
  return false;
}

bool make_program_folder(const std::string& dir, std::string& error) {
  struct stat status {};
  if (lstat(dir.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    error = "cannot write pages into " + shown_path(dir) + ": it is a link to " +
            shown_path(link_target(dir)) +
            ", not a folder of the export's own; remove the link, or export into another folder";
    return false;
  }
  return make_export_folder(dir, error);
}

std::string without_missing_detours(const std::string& dir) {
  // The longest start of the path that the system resolves stays as it is; after it, a
  // name that does not exist goes with the ".." after it (it cannot be a link, so ".."
  // leads back to where it stands), and "." with them.
  const fs::path path = dir;
  fs::path kept, rest;
  bool resolving = true;
  for (const fs::path& part : path) {
    struct stat status {};
    if (resolving && stat((kept / part).c_str(), &status) == 0) {
      kept /= part;
      continue;
    }
    // A link to nowhere, say: there, but not to be gone through; make_export_folder names it.
    if (resolving && lstat((kept / part).c_str(), &status) == 0) return dir;
    resolving = false;
    rest /= part;
  }
  std::vector<fs::path> made;
  bool detoured = false;
  for (const fs::path& part : rest) {
    if (part == ".." && !made.empty() && made.back() != "..") {
      made.pop_back();
      detoured = true;
    } else if (part != ".") {
      made.push_back(part);
    }
  }
  if (!detoured) return dir;  // as typed, every slash kept
  if (made.empty()) return kept.empty() ? "." : kept.string();
  for (const fs::path& part : made) kept /= part;
  return kept.string();
}

int lock_export_folder(const std::string& dir, const std::function<void()>& waiting,
                       std::string& note) {
  const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const auto try_lock = [folder] { return flock(folder, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; };
  int failure = folder < 0 ? errno : try_lock();
  // A second's worth of quick looks, then one line, then the wait the lock takes.
  for (int look = 0; failure == EWOULDBLOCK && look < 100; ++look) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    failure = try_lock();
  }
  if (failure == EWOULDBLOCK) {
    waiting();
    do failure = flock(folder, LOCK_EX) == 0 ? 0 : errno;
    while (failure == EINTR);
  }
  if (failure == 0) return folder;
  note = "cannot lock " + shown_path(dir) + " (" + std::strerror(failure) +
         "): another export into it at the same time may mix with this one";
  if (folder >= 0) close(folder);
  return -1;
}

bool write_export_folder(const ProgramPages& rendered, const std::string& dir,
                         bool with_output, std::string& note, std::string& error) {
  // Recorded before they are written: a file of this export that an interruption leaves
  // is still known to the next one.
  std::vector<std::string> recorded = recorded_files(dir, note);
  const std::size_t known = recorded.size();
  for (const std::string& name : export_files(rendered.pages.size(), with_output))
    if (!contains(recorded, name)) recorded.push_back(name);
  if (recorded.size() != known && !write_record(dir, recorded, error)) return false;
  if (!write_png_pages(rendered, dir, error)) return false;
  if (!with_output) return true;
  return write_text_in(dir, output_name, rendered.output, error);
}

bool remove_older_export(const std::string& dir, std::size_t pages, bool with_output,
                         std::string& error) {
  const std::vector<std::string> written = export_files(pages, with_output);
  const int folder = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    error = "cannot remove the older export in " + shown_path(dir) + ": " + std::strerror(errno);
    return false;
  }
  std::string untrusted;  // written by none but an export holding the lock, said when read first
  const std::vector<std::string> recorded = read_record(folder, untrusted);
  int failure = 0;
  for (const std::string& name : recorded) {
    if (contains(written, name)) continue;
    // A link or a folder under a recorded name was put there since: not the export's.
    struct stat status {};
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode))
      continue;
    if (unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT && failure == 0) failure = errno;
  }
  close(folder);
  if (failure != 0) {
    error = "cannot remove the older export in " + shown_path(dir) + ": " + std::strerror(failure);
    return false;
  }
  return (recorded == written && untrusted.empty()) || write_record(dir, written, error);
}

bool write_index(std::span<const ProgramPages> programs, const std::string& dir,
                 std::string& error) {
  return write_text_in(dir, "index.html", render_index(programs), error);
}
