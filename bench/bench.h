// The benchmark suite: the raster primitives, every program drawn whole, and page
// export, each beside the literal rendering where there is one.
#pragma once
#include <string>
#include <vector>

// Counter names shared by the benchmarks and the table that prints them.
namespace counter {
inline constexpr const char* pixels = "pixels";              // distinct pixels a call sets
inline constexpr const char* pages = "pages";
inline constexpr const char* median_page = "median_page_s";  // over the pages of a run
inline constexpr const char* largest_page = "largest_page_s";
inline constexpr const char* run = "run_s";                  // the whole program
inline constexpr const char* literal_run = "literal_run_s";  // the same, drawn literally
inline constexpr const char* literal_median_page = "literal_median_page_s";
inline constexpr const char* literal_largest_page = "literal_largest_page_s";
inline constexpr const char* png_export_all = "png_export_all_s";  // beside the handout
inline constexpr const char* handout_bytes = "handout_bytes";
inline constexpr const char* png_bytes = "png_bytes";              // the PNG files together
}  // namespace counter

void register_primitive_benchmarks();
void register_program_benchmarks();
void register_handout_benchmarks();

// Benchmark names: "primitive/LABEL/kit" and "primitive/LABEL/literal" for the two
// renderings of one primitive; "program/NAME"; "export".
std::vector<std::string> primitive_labels();  // in table order

double median(std::vector<double> values);
