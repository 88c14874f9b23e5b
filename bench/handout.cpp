// The PDF handout against the PNG export of the same pages, in the same iteration loop:
// its time, and its size against the PNG files together.
#include "bench/commands.h"

#include "bench/targets.h"
#include "tests/support/process.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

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
    CommandResult pdf_run, png_run;
    const double pdf_seconds = time_command(export_command(pdf.path), pdf_run);
    const double png_seconds = time_command(export_command(png.path), png_run);
    if (const char* failure = export_failure(pdf_run.status, png_run.status, pdf.path)) {
      state.SkipWithError(failure);
      return;
    }
    state.SetIterationTime(pdf_seconds);
    pdf_total += pdf_seconds, png_total += png_seconds;
  }
  state.counters[counter::over_png] = pdf_total / png_total;
  state.counters[counter::size_over_png] =
      static_cast<double>(fs::file_size(pdf.path)) / static_cast<double>(png_bytes(png.path));
}

}  // namespace

void register_handout_benchmarks() {
  benchmark::RegisterBenchmark(row::handout, run_handout)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(4);
}
