// Export folders: one program's pages as DIR/page-01.png, page-02.png, … (and its
// standard output as DIR/stdout.txt when asked), or every program's pages in
// DIR/PROGRAM/ with DIR/index.html. An export owns the files of those forms in the
// folders it writes: once its new set is complete, any it did not write this time (the
// rest of an older export) is removed; nothing else there is touched.
#pragma once
#include "pages/pages.h"

#include <cstddef>
#include <span>
#include <string>

// The folder and any missing parents; false, saying why, when DIR is not a folder or
// cannot be made one.
bool make_export_folder(const std::string& dir, std::string& error);

// Writes the pages into DIR, already there, and, with `with_output`, DIR/stdout.txt.
// On failure says which file and why; what it had already written stays, complete.
bool write_export_folder(const ProgramPages& rendered, const std::string& dir,
                         bool with_output, std::string& error);

// Removes the page files beyond the first `pages` and, unless `with_output`,
// stdout.txt: what an older export left in DIR.
bool remove_older_export(const std::string& dir, std::size_t pages, bool with_output,
                         std::string& error);

// DIR/index.html over the program folders beside it.
bool write_index(std::span<const ProgramPages> programs, const std::string& dir,
                 std::string& error);
