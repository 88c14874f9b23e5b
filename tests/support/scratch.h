// A test's own folder for its files, made fresh in the temporary folder ($TMPDIR, or
// /tmp) and removed with the object: on every way out of a test, a failed ASSERT's
// early return included.
#pragma once
#include <filesystem>
#include <map>
#include <string>

class ScratchFolder {
 public:
  // graphsheets-TAG-XXXXXX; without a tag, named after the test that runs.
  ScratchFolder();
  explicit ScratchFolder(const std::string& tag);
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Each entry of `folder` by name: a file's bytes, "-> TARGET" for a link, "/" for a folder.
std::map<std::string, std::string> contents_of(const std::filesystem::path& folder);
