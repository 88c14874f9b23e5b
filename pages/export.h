// Export folders: one program's pages as DIR/page-01.png, page-02.png, … (and its
// standard output as DIR/stdout.txt when asked), or every program's pages in
// DIR/PROGRAM/ with DIR/index.html. An export owns the files it wrote by record, not by
// name: each folder of pages holds the list of them (DIR/.graphsheets-export), and the
// next export into it removes only those it lists and does not write again. Nothing
// else there is touched.
#pragma once
#include "pages/pages.h"

#include <cstddef>
#include <functional>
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

// DIR with each "NAME/.." taken out whose NAME does not exist yet (and "." after it):
// the folder the system would reach once the missing ones were made, without making
// folders that ".." leaves at once. DIR as it stands when all of it exists.
std::string without_missing_detours(const std::string& dir);

// Takes the lock that exports into DIR take turns by: an advisory flock on the folder
// itself, which, unlike its record, is never replaced while held. Waits for an export
// holding it, calling `waiting` once the wait has lasted a second. Returns the
// descriptor holding the lock, which lasts until it is closed or the process ends; -1,
// `note` saying so in one line, when the folder cannot be locked (a file system that
// keeps no locks for folders, such as NFS): the export then goes on without it.
int lock_export_folder(const std::string& dir, const std::function<void()>& waiting,
                       std::string& note);

// Writes the pages into DIR, already there, and, with `with_output`, DIR/stdout.txt,
// first adding them to the folder's record; without it (one program's own folder) the
// record lists present.html too, which its writer writes after. A record there that is
// not one an export wrote (a link, larger than 1 MB, not in its form) is trusted for
// nothing, `note` saying so in one line, and a fresh one is written. On failure says
// which file and why; what it had already written stays, complete. Call it, and
// remove_older_export after, holding the folder's lock.
bool write_export_folder(const ProgramPages& rendered, const std::string& dir,
                         bool with_output, std::string& note, std::string& error);

// Removes what the record of an older export lists and this one, of `pages` pages and
// stdout.txt with `with_output` (present.html without), did not write; then the record lists only this one's.
// Only plain files are removed, never a link or what it leads to.
bool remove_older_export(const std::string& dir, std::size_t pages, bool with_output,
                         std::string& error);

// DIR/index.html over the program folders beside it.
bool write_index(std::span<const ProgramPages> programs, const std::string& dir,
                 std::string& error);
