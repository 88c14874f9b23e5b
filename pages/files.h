// Whole files for the tools and tests: read at once, or written beside their final name
// and renamed, so that no half-written file is ever left under that name.
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

std::string read_file(const std::string& path);  // empty when it cannot be read

// Runs write(file) on a temporary file of its own in PATH's folder, then renames it to
// PATH, which gets the mode a new file would. The temporary's name, .gs-HOST-PID-XXXXXX,
// is short, so that any name the folder takes can be written, unique, so that writers of
// the same PATH at once never meet, and says whose it is: the first time a process
// writes into a folder it removes the temporaries there of this machine's writers that
// no longer run (left by a kill no handler sees), and nothing else. On failure, from
// `write` (which sets `error`) or from the file itself (`error` is the system's reason),
// removes the temporary file and returns false.
bool write_file_atomically(const std::string& path,
                           const std::function<bool(std::FILE* file, std::string& error)>& write,
                           std::string& error);
// From now on `hook` is called each time a temporary file exists, before anything is
// written into it: the exporter's tests stop it there, to be killed with one on disk.
void call_when_temporary_made(void (*hook)());
// The whole file at once from `text`, whatever bytes it holds (a PDF, say), or from the
// `size` bytes at `bytes`.
bool write_text_file(const std::string& path, const std::string& text, std::string& error);
bool write_bytes_file(const std::string& path, const void* bytes, std::size_t size,
                      std::string& error);

// From now on each signal that would end the process (but a fault of its own: SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS) first removes the temporary file being
// written, then ends the process as the signal would have. A signal ignored when this is
// called stays ignored.
void remove_temporary_file_on_signals();
