/*
 * Checks a committed table against freshly made text; a mismatch fails whether or not the fresh
 * copy can be written, since a write error only joins the message.
 */
#include "tests/support/fixtures.h"

#include "pages/files.h"

#include <filesystem>

::testing::AssertionResult holds_table(const std::string& fixture, const std::string& table) {
  if (read_file(fixture) == table) return ::testing::AssertionSuccess();
  const std::filesystem::path fresh = std::filesystem::path(fixture).filename();
  std::string error;
  write_text_file(fresh.string(), table, error);
  return ::testing::AssertionFailure() << fixture << " is not the table the code makes; that is in "
                                       << std::filesystem::absolute(fresh) << " " << error;
}
