// Where the front end's tools and label font are, found from its own executable, so
// that it works from any working directory, in a build tree or installed.
#pragma once
#include <string>

struct Places {
  std::string tools;  // export-pages, the presenter and the eight programs
  std::string fonts;  // the folder with times.ttf, each tool's working directory
};

// Build tree: EXE_DIR holds the tools, EXE_DIR/../run the font. Installed under a
// prefix P: P/bin holds the front end, P/lib/graphsheets the tools, P/share/graphsheets
// the font. The layout is recognised by what is there, not by a name.
Places find_places(const std::string& exe_dir);
// The folder of the running executable (from /proc/self/exe), or empty.
std::string executable_folder();
