/*
 * Turns a tool's name into the running process: its path is checked, the font's path goes into the
 * environment, and exec replaces the front end. The font must be named before the exec, because
 * the tool inherits that environment. Failures here exit with status 1.
 */
#include "frontend/launch.h"

#include "kit/font_file.h"
#include "pages/shown_path.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

void say(const std::string& message) { std::fprintf(stderr, "graphsheets: %s\n", message.c_str()); }

void fail(int status, const std::string& message) {
  say(message);
  std::exit(status);
}

namespace {

// What to do about a missing part of the suite, for how it was installed.
std::string remedy(const Places& places) {
  return places.installed ? "reinstall graphsheets"
                          : "build it (./graphsheets builds what a command needs)";
}

}  // namespace

std::string require_tool(const Places& places, const std::string& tool) {
  const std::string path = places.tools + "/" + tool;
  if (access(path.c_str(), X_OK) != 0)
    fail(1, "cannot find " + tool + " in " + shown_path(places.tools) + " (" +
                std::strerror(errno) + "); " + remedy(places));
  return path;
}

void name_label_font(const Places& places, bool font_needed) {
  const std::string font = places.fonts + "/times.ttf";
  if (font_needed && access(font.c_str(), R_OK) != 0)
    fail(1, "cannot find the label font " + shown_path(font) + " (" + std::strerror(errno) +
                "); " + remedy(places));
  // Replaces a value already set, even when the font is not needed.
  setenv(label_font_variable, font.c_str(), 1);
}

namespace {

// The pointers borrow the strings' storage, so path and arguments must outlive the result.
std::vector<char*> argv_of(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(path.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

void exec_tool(const std::string& path, const std::vector<std::string>& arguments) {
  // A successful exec discards stdio's buffers, so text still unwritten would be lost.
  std::fflush(stdout);
  execv(path.c_str(), argv_of(path, arguments).data());
  // Reached only when execv fails.
  fail(1, "cannot run " + shown_path(path) + ": " + std::strerror(errno));
}
