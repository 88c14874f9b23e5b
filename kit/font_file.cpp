/*
 * Works out the label font's path from the environment afresh on each call, and words the error
 * messages by cutting that path at its last slash.
 */
#include "kit/font_file.h"

#include <unistd.h>

#include <cstdlib>

std::string label_font_path() {
  const char* named = std::getenv(label_font_variable);
  return named != nullptr && named[0] != '\0' ? named : "times.ttf";
}

std::string label_font_place() {
  const std::string path = label_font_path();
  const std::size_t slash = path.rfind('/');
  std::string folder;
  if (slash != std::string::npos) {
    folder = slash == 0 ? "/" : path.substr(0, slash);
  } else if (char* cwd = getcwd(nullptr, 0); cwd != nullptr) {
    // Given a null buffer, getcwd allocates one, which must be freed once copied.
    folder = cwd;
    std::free(cwd);
  } else {
    folder = "the working directory";
  }
  std::string place = "\"";
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name; "/a/b.ttf" starts at 3,
  // giving "b.ttf".
  place.append(path, slash + 1).append("\" in ").append(folder);
  return place;
}

std::string label_font_remedy() {
  const std::string path = label_font_path();
  return "put a TrueType font there as " + path.substr(path.rfind('/') + 1);
}

std::string label_font_fault(const std::string& why) {
  return "cannot open the label font: " + label_font_place() + ": " + why + "; " + label_font_remedy();
}
