// export-pages all DIR, the command as the user runs it, beside the same export (its
// index.html and present.html too) as it was written before the pages went out in their
// own few colours: every page an 8-bit RGB PNG (write_png), every page's pixels held to
// the end. In process, in the same loop: the time and the bytes of the PNG files
// against those of the RGB pages.
#include "bench/commands.h"

#include "bench/targets.h"
#include "pages/export.h"
#include "pages/files.h"
#include "pages/pages.h"
#include "pages/png.h"
#include "presenter/present_html.h"

namespace {

bool write_rgb_program(const ProgramPages& p, const std::string& dir, std::string& error) {
  const std::string folder = dir + "/" + p.program->name;
  if (!make_export_folder(folder, error)) return false;
  for (std::size_t i = 0; i < p.pages.size(); ++i) {
    const std::vector<std::uint8_t> rgb = page_rgb(p.pages[i]);
    if (!write_png(folder + "/" + page_file_name(i + 1), rgb.data(), page_width, page_height,
                   error))
      return false;
  }
  return write_text_file(folder + "/stdout.txt", p.output, error);
}

// What export-pages all DIR writes, index.html and present.html too, the pages as RGB
// PNGs.
bool export_rgb(const std::string& dir, std::string& error) {
  std::vector<ProgramPages> rendered;
  return make_export_folder(dir, error) &&
         render_all_programs(rendered, error,
                             [&](const ProgramPages& p, std::string& why) {
                               return write_rgb_program(p, dir, why);
                             }) &&
         write_index(rendered, dir, error) &&
         write_present_html(rendered, dir, PageImages::beside_all, error);
}

void run_export_over_rgb(benchmark::State& state) {
  const ScratchPath indexed("indexed"), rgb("rgb");
  double tool_total = 0, rgb_total = 0;
  for (auto _ : state) {
    remove_path(indexed.path);
    remove_path(rgb.path);
    CommandResult result;
    const double tool_seconds = time_command(export_command(indexed.path), result);
    std::string error;
    const Clock::time_point start = Clock::now();
    const bool written = export_rgb(rgb.path, error);
    const double rgb_seconds = seconds_since(start);
    if (result.status != 0 || !written) {
      const std::string why = result.status != 0 ? "export-pages all DIR failed: " + result.err
                                                 : "the RGB export failed: " + error;
      state.SkipWithError(why.c_str());
      return;
    }
    state.SetIterationTime(tool_seconds);
    tool_total += tool_seconds, rgb_total += rgb_seconds;
  }
  state.counters[counter::over_rgb] = tool_total / rgb_total;
  state.counters[counter::size_over_rgb] =
      static_cast<double>(png_bytes(indexed.path)) / static_cast<double>(png_bytes(rgb.path));
}

}  // namespace

void register_export_benchmarks() {
  least_time(benchmark::RegisterBenchmark(row::export_over_rgb, run_export_over_rgb)
                 ->UseManualTime()
                 ->Unit(benchmark::kMillisecond),
             1.0);
}
