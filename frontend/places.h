// Where the front end's tools and label font are, found from its own executable, so
// that it works from any working directory, in a build tree or installed.
#pragma once
#include <string>

struct Places {
  std::string tools;       // export-pages, the presenter and the eight programs
  std::string fonts;       // the folder with times.ttf, the label font of every tool
  bool installed = false;  // under a prefix, rather than in a build tree
};

// Installed under a prefix P (EXE_DIR is P/bin, and P/lib/graphsheets is a folder):
// P/lib/graphsheets holds the tools, P/share/graphsheets the font. Otherwise a build
// tree: EXE_DIR holds the tools, EXE_DIR/../run the font. The layout is recognised by
// what is there, not by a name.
Places find_places(const std::string& exe_dir);
// The folder of the running executable (from /proc/self/exe), or empty.
std::string executable_folder();
