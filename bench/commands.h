// What the rows that run commands share.
#pragma once
#include "bench/bench.h"
#include "tests/support/process.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

// A path under the system's temporary folder, removed (with all below it) with the object.
struct ScratchPath {
  explicit ScratchPath(const std::string& tag);
  ScratchPath(const ScratchPath&) = delete;
  ScratchPath& operator=(const ScratchPath&) = delete;
  ~ScratchPath();
  const std::string path;
};

// The file or folder gone, whatever was there.
void remove_path(const std::string& path);
// The bytes of the PNG files in `folder` and below it.
std::uintmax_t png_bytes(const std::string& folder);

// Runs the command in the run folder, with a user's environment, to its end: the
// seconds it took, and how it ended in `result`.
double time_command(const std::vector<std::string>& argv, CommandResult& result);

// export-pages all TARGET: a folder of PNG pages, or a FILE.pdf.
std::vector<std::string> export_command(const std::string& target);
// Whether ./graphsheets would run this very build (it builds in the checkout's build/);
// if not, the row is skipped with a note.
bool script_runs_this_build(benchmark::State& state);
