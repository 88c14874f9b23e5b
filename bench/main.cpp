// bench: runs every row with Google Benchmark's own console reporter, then prints the
// targets of bench/targets.h with this run's figures and whether each was met.
#include "bench/bench.h"
#include "bench/targets.h"

#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

int cores() {  // as nproc counts them: the ones this process may run on (taskset)
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

std::string format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// A figure with three significant digits or so: 0.812, 12.4, 483.
std::string figure(double value) {
  const double size = value < 0 ? -value : value;
  return format(size >= 100 ? "%.0f" : size >= 10 ? "%.1f" : size >= 1 ? "%.2f" : "%.3f", value);
}

std::string limit_text(const Limit& limit) {
  return std::string(limit.bound == Bound::at_most ? "<= " : ">= ") + figure(limit.value) + " " +
         limit.unit;
}

bool holds(const Limit& limit, double value) {
  return limit.bound == Bound::at_most ? value <= limit.value : value >= limit.value;
}

// Google Benchmark's console table as it stands, with the machine named above it and
// the targets below it. The rows are kept by name only for the targets to read.
class TargetReporter : public benchmark::ConsoleReporter {
 public:
  using benchmark::ConsoleReporter::ConsoleReporter;

  bool ReportContext(const Context& context) override {
    GetOutputStream() << "graphsheets bench, " << BUILD_TYPE << " build: " << cores()
                      << " cores for this process, " << cpu_model() << "\n";
    return benchmark::ConsoleReporter::ReportContext(context);
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    benchmark::ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) keep(run);
  }

  void Finalize() override {
    print_targets();
    benchmark::ConsoleReporter::Finalize();
  }

 private:
  // With --benchmark_repetitions the median of the repetitions stands for the row.
  void keep(const Run& run) {
    const std::string& name = run.run_name.function_name;
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") runs_[name] = run, from_median_[name] = true;
    } else if (!from_median_[name]) {
      runs_[name] = run;
    }
  }

  // The figure a limit reads, or a word saying why there is none.
  bool read(const Limit& limit, double& value, std::string& why) const {
    const auto it = runs_.find(limit.benchmark);
    if (it == runs_.end()) {
      why = "not run";
      return false;
    }
    const Run& run = it->second;
    if (run.error_occurred) {
      why = "skipped";
      return false;
    }
    if (limit.counter == nullptr) {
      value = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
      return true;
    }
    const auto c = run.counters.find(limit.counter);
    if (c == run.counters.end()) {
      why = "not run";
      return false;
    }
    value = c->second.value;
    return true;
  }

  void print_target(const Target& target) {
    double value = 0, other = 0;
    std::string why, other_why;
    const bool known = read(target.limit, value, why);
    const bool alternative = target.otherwise.benchmark != nullptr;
    const bool other_known = alternative && read(target.otherwise, other, other_why);
    std::string figures = known ? figure(value) + " " + target.limit.unit : "-";
    if (other_known) figures += ", " + figure(other) + target.otherwise.unit;
    std::string limits = limit_text(target.limit);
    if (alternative) limits += " or " + limit_text(target.otherwise);
    const bool met = (known && holds(target.limit, value)) ||
                     (other_known && holds(target.otherwise, other));
    const std::string verdict = met ? "met" : known || other_known ? "MISSED" : why;
    char line[256];
    std::snprintf(line, sizeof line, "  %-42s %-22s %-28s %s\n", target.what, figures.c_str(),
                  limits.c_str(), verdict.c_str());
    GetOutputStream() << line;
  }

  void print_targets() {
    GetOutputStream() << "\ntargets (bench/targets.h), this run's figures\n";
    for (const Target& target : targets) print_target(target);
  }

  std::map<std::string, Run> runs_;
  std::map<std::string, bool> from_median_;
};

// What follows `flag` ("--name=") in the first argument that starts with it, or null.
const char* flag_value(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0) return argv[i] + std::strlen(flag);
  return nullptr;
}

// --benchmark_format=json or csv asks for Google Benchmark's own reporter, as it is.
bool console_format(int argc, char** argv) {
  const char* format = flag_value(argc, argv, "--benchmark_format=");
  return format == nullptr || std::strcmp(format, "console") == 0;
}

}  // namespace

bool min_time_given = false;

benchmark::internal::Benchmark* least_time(benchmark::internal::Benchmark* row, double seconds) {
  return min_time_given ? row : row->MinTime(seconds);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double largest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

int main(int argc, char** argv) {
  const bool console = console_format(argc, argv);
  min_time_given = flag_value(argc, argv, "--benchmark_min_time=") != nullptr;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  register_primitive_benchmarks();
  register_program_benchmarks();
  register_headless_benchmarks();
  register_floor_benchmark();
  register_command_benchmarks();
  register_export_benchmarks();
  register_window_benchmarks();
  register_presenter_benchmarks();
  register_handout_benchmarks();
  register_watch_benchmarks();
  register_count_benchmarks();
  if (console) {
    TargetReporter reporter(isatty(STDOUT_FILENO) != 0
                                ? benchmark::ConsoleReporter::OO_ColorTabular
                                : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
