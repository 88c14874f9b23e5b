// Whole files for the tools and tests: read at once, or written beside their final name
// and renamed, so that no half-written file is ever left under that name.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

std::string read_file(const std::string& path);  // empty when it cannot be read

// Runs write(file) on PATH.part, then renames it to PATH. On failure, from `write` (which
// sets `error`) or from the file itself, removes PATH.part and returns false.
bool write_file_atomically(const std::string& path,
                           const std::function<bool(std::FILE* file, std::string& error)>& write,
                           std::string& error);
