/*
 * Compares a stored picture with a fresh one by decoded pixels or, when recording, copies the
 * fresh file's bytes over it; read and write failures come back as assertion failures too.
 */
#include "tests/support/pictures.h"

#include "tests/support/pages.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

bool recording_pictures() {
  const char* record = std::getenv("GRAPHSHEETS_RECORD");
  // Only the exact value 1 records; unset, empty or "true" leaves the run checking.
  return record != nullptr && std::string(record) == "1";
}

::testing::AssertionResult stored_picture_is_fresh(const std::string& stored, const std::string& fresh,
                                                   bool record) {
  // As the README names it, docs/gallery/NAME.png; a picture elsewhere by its whole path.
  const fs::path relative = fs::path(stored).lexically_relative(SOURCE_DIR);
  // A path outside SOURCE_DIR starts with "..", and one that cannot be made relative is empty;
  // both are shown as given.
  const std::string shown = relative.empty() || *relative.begin() == ".." ? stored : relative.string();
  std::string error;
  if (record) {
    const std::string bytes = read_file(fresh);
    // Stops before the stored picture could be overwritten with nothing.
    if (bytes.empty()) return ::testing::AssertionFailure() << "cannot read " << fresh;
    if (!write_text_file(stored, bytes, error))
      return ::testing::AssertionFailure() << "cannot record " << shown << ": " << error;
    return ::testing::AssertionSuccess();
  }
  RgbImage kept, made;
  if (!read_png(stored, kept, error) || !read_png(fresh, made, error))
    return ::testing::AssertionFailure() << error;
  // "gallery-census5-page-01": the diff images of one picture apart from another's.
  const std::string tag = fs::path(stored).parent_path().filename().string() + "-" +
                          fs::path(stored).stem().string();
  const ::testing::AssertionResult same = same_pixels(made, kept, tag);
  if (same) return same;
  return ::testing::AssertionFailure()
         << shown << " is stale (" << same.message() << "); refresh it with ./graphsheets record";
}
