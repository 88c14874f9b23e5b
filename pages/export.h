// Export folders: one program's pages as DIR/page-01.png, page-02.png, … (and its
// standard output as DIR/stdout.txt when asked), or every program's pages in
// DIR/PROGRAM/ with DIR/index.html. An export owns the files it wrote by record, not by
// name: each folder of pages holds the list of them (DIR/.graphsheets-export), and the
// next export into it removes only those it lists and does not write again. Nothing
// else there is touched.
#pragma once
#include "pages/pages.h"

#include <cstddef>
#include <span>
#include <string>

// The browser's presenter of the pages, beside them: in the folder of one program's
// export (recorded there), beside index.html in an export of every program.
inline constexpr const char* presenter_file_name = "present.html";

// "page-01.png" and so on, the name of page `page` (from 1) of an export folder.
std::string page_file_name(std::size_t page);

// The folder and any missing parents; false, saying why, when DIR is not a folder or
// cannot be made one (a link to a place that does not exist is named as such).
bool make_export_folder(const std::string& dir, std::string& error);
// The same for a program's folder inside the folder of an export of every program,
// which must be a folder of its own: a link there is refused, never written through.
bool make_program_folder(const std::string& dir, std::string& error);

// Writes the pages into DIR, already there, and, with `with_output`, DIR/stdout.txt,
// first adding them to the folder's record; without it (one program's own folder) the
// record lists present.html too, which its writer writes after. On failure says which file and why; what
// it had already written stays, complete.
bool write_export_folder(const ProgramPages& rendered, const std::string& dir,
                         bool with_output, std::string& error);

// Removes what the record of an older export lists and this one, of `pages` pages and
// stdout.txt with `with_output` (present.html without), did not write; then the record lists only this one's.
// Only plain files are removed, never a link or what it leads to.
bool remove_older_export(const std::string& dir, std::size_t pages, bool with_output,
                         std::string& error);

// DIR/index.html over the program folders beside it.
bool write_index(std::span<const ProgramPages> programs, const std::string& dir,
                 std::string& error);
