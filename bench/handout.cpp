// The PDF handout against the PNG export of the same pages, in the same iteration loop:
// its time, and its size against the PNG files together.
#include "bench/commands.h"

#include "bench/process.h"
#include "bench/targets.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::uintmax_t png_bytes(const std::string& folder) {
  std::uintmax_t bytes = 0;
  std::error_code error;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder, error))
    if (e.is_regular_file() && e.path().extension() == ".png") bytes += e.file_size();
  return bytes;
}

// An exporter without the handout takes FILE.pdf for a folder of PNG pages.
const char* export_failure(int pdf_status, int png_status, const std::string& pdf) {
  if (pdf_status != 0) return "export-pages all FILE.pdf failed";
  if (!fs::is_regular_file(pdf)) return "no PDF handout in this build: export-pages wrote FILE.pdf as a folder";
  return png_status != 0 ? "export-pages all DIR failed" : nullptr;
}

void run_handout(benchmark::State& state) {
  const ScratchPath pdf("handout.pdf"), png("png");
  double pdf_total = 0, png_total = 0;
  for (auto _ : state) {
    remove_path(pdf.path);
    remove_path(png.path);
    int pdf_status = 0, png_status = 0;
    const double pdf_seconds =
        time_process(export_command(pdf.path), run_dir, child_environment(), pdf_status);
    const double png_seconds =
        time_process(export_command(png.path), run_dir, child_environment(), png_status);
    if (const char* failure = export_failure(pdf_status, png_status, pdf.path)) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(pdf_seconds);
    pdf_total += pdf_seconds, png_total += png_seconds;
  }
  const auto file = static_cast<double>(fs::file_size(pdf.path));
  state.counters[counter::png_ms] = png_total / static_cast<double>(state.iterations()) * 1e3;
  state.counters[counter::over_png] = pdf_total / png_total;
  state.counters[counter::file_mb] = file / 1e6;
  state.counters[counter::size_over_png] = file / static_cast<double>(png_bytes(png.path));
}

}  // namespace

void register_handout_benchmarks() {
  benchmark::RegisterBenchmark(row::handout, run_handout)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(4);
}
