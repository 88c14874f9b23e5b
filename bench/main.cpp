// bench: runs every benchmark, then prints them as one table with the machine it ran on,
// the speed-up over the literal rendering and the targets.
#include "bench/bench.h"

#include "programs/registry.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

namespace {

std::string cpu_model() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
    }
  }
  return "unknown CPU";
}

int cores() {  // as nproc counts them: the ones this process may run on
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

std::string today() {
  char text[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

// Collects every run and prints nothing until all are in.
class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      if (run.error_occurred)
        std::fprintf(stderr, "bench: %s: %s\n", run.benchmark_name().c_str(),
                     run.error_message.c_str());
      else
        runs_[run.run_name.function_name] = run;
    }
  }

  void Finalize() override {
    print_heading();
    print_primitives();
    print_programs();
    print_handout();
    print_targets();
  }

 private:
  const Run* find(const std::string& name) const {
    const auto it = runs_.find(name);
    return it == runs_.end() ? nullptr : &it->second;
  }

  double count(const Run& run, const char* name) const {
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? 0 : it->second.value;
  }

  static double nanoseconds(const Run& run) {
    return run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9;
  }

  static void print_heading() {
    std::printf("graphsheets bench, %s build, %s: %d cores, %s\n", BUILD_TYPE, today().c_str(),
                cores(), cpu_model().c_str());
    std::printf("speed-up: the literal rendering's time over the kit's, measured in this run;\n"
                "pixels/call: the distinct pixels one call sets; pages: advance wait to wait\n\n");
  }

  void print_primitives() const {
    std::printf("%-32s %6s %12s %13s %11s %12s %9s\n", "primitive", "", "kit ns/call",
                "pixels/call", "pixels/s", "literal ns", "speed-up");
    for (const std::string& label : primitive_labels()) {
      const Run* kit = find("primitive/" + label + "/kit");
      const Run* literal = find("primitive/" + label + "/literal");
      if (kit == nullptr) continue;
      const double ns = nanoseconds(*kit), pixels = count(*kit, counter::pixels);
      std::printf("%-32s %6s %12.1f %13.1f %10.0fM", label.c_str(), "", ns, pixels,
                  pixels / ns * 1e3);
      if (literal != nullptr)
        std::printf(" %12.1f %9s", nanoseconds(*literal),
                    ratio(nanoseconds(*literal), ns).c_str());
      std::printf("\n");
    }
    std::printf("\n");
  }

  static std::string ms(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
    return text;
  }

  static void print_program_row(const char* name, const std::string& pages,
                                const std::string& median_page, const std::string& largest,
                                const std::string& whole, const std::string& literal,
                                const std::string& speed_up) {
    std::printf("%-32s %6s %12s %13s %11s %12s %9s\n", name, pages.c_str(), median_page.c_str(),
                largest.c_str(), whole.c_str(), literal.c_str(), speed_up.c_str());
  }

  static std::string ratio(double literal, double kit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fx", literal / kit);
    return text;
  }

  void print_programs() {
    print_program_row("program, drawn whole", "pages", "median page", "largest page",
                      "whole run", "literal run", "speed-up");
    double total = 0, literal_total = 0;
    for (const Program& p : all_programs()) {
      const Run* run = find("program/" + std::string(p.name));
      if (run == nullptr) continue;
      const double whole = count(*run, counter::run), literal = count(*run, counter::literal_run);
      total += whole;
      literal_total += literal;
      print_program_row(p.name, std::to_string(static_cast<int>(count(*run, counter::pages))),
                        ms(count(*run, counter::median_page)),
                        ms(count(*run, counter::largest_page)), ms(whole), ms(literal),
                        ratio(literal, whole));
    }
    drawn_whole_ = total;
    if (total > 0)
      print_program_row("all eight", "", "", "", ms(total), ms(literal_total),
                        ratio(literal_total, total));
    std::printf("\n");
    // SDL's share of every page, whichever way it is drawn.
    if (const Run* turn = find("page turn"))
      std::printf("%-32s %s  (flip_screen, clear_screen; a headless flip shows nothing)\n", "page turn",
                  ms(turn->GetAdjustedRealTime() / 1e3).c_str());
    if (const Run* startup = find("startup"))
      std::printf("%-32s %s  (SDL's: open_screen and the font, in each whole run)\n", "start-up",
                  ms(startup->GetAdjustedRealTime() / 1e3).c_str());
    if (const Run* exported = find("export")) {
      export_ = exported->GetAdjustedRealTime() / 1e3;
      std::printf("%-32s %s  (export-pages PROGRAM DIR for each, PNG files included)\n",
                  "export of all eight", ms(export_).c_str());
    }
    std::printf("\n");
  }

  // The PDF handout and the PNG pages of all eight, each written by one export-pages all.
  void print_handout() {
    const Run* handout = find("handout");
    if (handout == nullptr) return;
    handout_ = handout->GetAdjustedRealTime() / 1e3;
    png_all_ = count(*handout, counter::png_export_all);
    handout_bytes_ = count(*handout, counter::handout_bytes);
    png_bytes_ = count(*handout, counter::png_bytes);
    std::printf("%-32s %s  (export-pages all FILE.pdf: %.0f bytes)\n", "handout, one PDF",
                ms(handout_).c_str(), handout_bytes_);
    std::printf("%-32s %s  (export-pages all DIR, in turn with it: %.0f bytes of PNG files)\n\n",
                "PNG pages of all eight", ms(png_all_).c_str(), png_bytes_);
  }

  // A target with the kit's figure and the literal rendering's beside it (none for the
  // export, whose PNG settings are built in).
  static void print_target(const char* what, double kit, double literal, double limit) {
    const std::string before = literal > 0 ? "literal " + ms(literal) : "";
    std::printf("  %-36s %13s %20s   <= %-10s %s\n", what, ms(kit).c_str(), before.c_str(),
                ms(limit).c_str(), kit <= limit ? "met" : "MISSED");
  }

  void print_targets() const {
    double others = 0, literal_others = 0, literal_whole = 0;
    for (const Program& p : all_programs()) {
      const Run* run = find("program/" + std::string(p.name));
      if (run == nullptr) continue;
      literal_whole += count(*run, counter::literal_run);
      if (std::string(p.name) == "gridroutes") continue;
      others = std::max(others, count(*run, counter::largest_page));
      literal_others = std::max(literal_others, count(*run, counter::literal_largest_page));
    }
    std::printf("targets, the kit's figure first\n");
    if (const Run* grid = find("program/gridroutes")) {
      print_target("gridroutes, median page", count(*grid, counter::median_page),
                   count(*grid, counter::literal_median_page), 1e-3);
      print_target("gridroutes, largest page", count(*grid, counter::largest_page),
                   count(*grid, counter::literal_largest_page), 2e-3);
    }
    if (others > 0) print_target("every page of every other program", others, literal_others, 1e-3);
    if (drawn_whole_ > 0) print_target("all eight drawn whole", drawn_whole_, literal_whole, 40e-3);
    if (export_ > 0) print_target("export of all eight, PNG files", export_, 0, 0.5);
    if (handout_ > 0) {
      print_target("handout, twice the PNG pages' time", handout_, 0, 2 * png_all_);
      const double limit = 1.2 * png_bytes_;
      std::printf("  %-36s %10.0f B %20s   <= %-10s %s\n", "handout, 1.2 times the PNG files",
                  handout_bytes_, "", (std::to_string(static_cast<long>(limit)) + " B").c_str(),
                  handout_bytes_ <= limit ? "met" : "MISSED");
    }
  }

  std::map<std::string, Run> runs_;
  double drawn_whole_ = 0;
  double export_ = 0;
  double handout_ = 0, png_all_ = 0, handout_bytes_ = 0, png_bytes_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  register_primitive_benchmarks();
  register_program_benchmarks();
  register_handout_benchmarks();
  TableReporter table;
  benchmark::RunSpecifiedBenchmarks(&table);
  benchmark::Shutdown();
  return 0;
}
