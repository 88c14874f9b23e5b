// The bench's targets, the one place they are written: the report's "targets" section
// reads this table and says of each whether this run met it. Each is a ratio to a
// reference measured in the same run, or a figure a run on this machine can be held to.
#pragma once
#include "bench/bench.h"

#include <array>

enum class Bound { at_most, at_least };

// A counter of one row, or (counter nullptr) the row's own time, in ms.
struct Limit {
  const char* benchmark = nullptr;  // the row's name as registered; nullptr: no limit
  const char* counter = nullptr;
  Bound bound = Bound::at_most;
  double value = 0;
  const char* unit = "";
};

// Met when `limit` holds, or else when `otherwise` does.
struct Target {
  const char* what;
  Limit limit;
  Limit otherwise = {};
};

namespace row {
inline constexpr const char* gridroutes = "program/gridroutes";
inline constexpr const char* all_eight = "program/all eight";
inline constexpr const char* all_in_memory = "headless/all eight, no video mode";
inline constexpr const char* export_over_rgb = "export/export-pages all DIR beside RGB pages";
inline constexpr const char* export_tool = "export/export-pages all DIR";
inline constexpr const char* window_launch = "window/census5 launch";
inline constexpr const char* window_key = "window/census5 key";
inline constexpr const char* script_export = "script/graphsheets export all DIR";
inline constexpr const char* script_run = "script/graphsheets run census5";
inline constexpr const char* floor = "floor/gridroutes route page";
inline constexpr const char* presenter_key_window = "presenter/key, window at factor 1";
inline constexpr const char* presenter_key_full = "presenter/key, full screen at factor 2";
inline constexpr const char* presenter_launch = "presenter/all launch";
inline constexpr const char* handout = "handout/export all FILE.pdf";
inline constexpr const char* watch_frame = "watch/gridroutes next step's frame";
inline constexpr const char* watch_jump = "watch/gridroutes jump to any step";
inline constexpr const char* watch_record = "watch/gridroutes search recorded";
inline constexpr const char* watch_key = "watch/gridroutes key to next frame, window";
inline constexpr const char* counts_pages = "program/counts";
inline constexpr const char* grid_counts = "counts/grid routes, n = 1 to 12";
inline constexpr const char* grid_14 = "counts/grid routes, n = 14, one thread";
inline constexpr const char* grid_15 = "counts/grid routes, n = 15, one thread";
inline constexpr const char* grid_16 = "counts/grid routes, n = 16, one thread";
inline constexpr const char* count_command = "counts/graphsheets count";
inline constexpr const char* count_grid_10 = "counts/graphsheets count grid --up-to 10";
inline constexpr const char* count_grid_18 = "counts/graphsheets count grid --up-to 18, two cores";
}  // namespace row

inline constexpr auto targets = std::to_array<Target>({
    // Drawing, headless: no PNG files, no flips.
    {"gridroutes, median page", {row::gridroutes, counter::median_page_ms, Bound::at_most, 1, "ms"}},
    {"gridroutes, largest page", {row::gridroutes, counter::largest_page_ms, Bound::at_most, 2, "ms"}},
    {"every page of every other program",
     {row::all_eight, counter::others_largest_page_ms, Bound::at_most, 1, "ms"}},
    {"all eight drawn whole", {row::all_eight, nullptr, Bound::at_most, 40, "ms"}},
    {"all eight, no video mode over the video mode's",
     {row::all_in_memory, counter::over_video_mode, Bound::at_most, 0.8, "x"}},
    {"gridroutes route page over its floor", {row::floor, counter::over_floor, Bound::at_most, 3, "x"}},
    {"export-pages all DIR, PNG files", {row::export_tool, nullptr, Bound::at_most, 500, "ms"}},
    {"export-pages all DIR over RGB pages' export",
     {row::export_over_rgb, counter::over_rgb, Bound::at_most, 0.4, "x"}},
    {"export-pages all DIR, files over RGB pages'",
     {row::export_over_rgb, counter::size_over_rgb, Bound::at_most, 0.4, "x"}},
    // A program in a window, on the software path unless said.
    {"census5 window, resident (VmHWM)", {row::window_launch, counter::hwm_mb, Bound::at_most, 24, "MB"}},
    {"census5 window, GL path's VmHWM over it",
     {row::window_launch, counter::gl_hwm_over_sw, Bound::at_least, 4, "x"}},
    {"census5 launch to first page",
     {row::window_launch, nullptr, Bound::at_most, 60, "ms"},
     {row::window_launch, counter::gl_over_sw, Bound::at_least, 3, "x GL's"}},
    {"census5 key to page", {row::window_key, nullptr, Bound::at_most, 5, "ms"}},
    // The entry script, warm, against the tool it runs.
    {"graphsheets export all DIR over the tool",
     {row::script_export, counter::over_tool, Bound::at_most, 1.2, "x"}},
    {"graphsheets run census5 over census5",
     {row::script_run, counter::over_tool, Bound::at_most, 1.3, "x"}},
    // The presenter.
    {"presenter key to page, window",
     {row::presenter_key_window, nullptr, Bound::at_most, 16, "ms"}},
    {"presenter key to page, full screen x2",
     {row::presenter_key_full, nullptr, Bound::at_most, 16, "ms"}},
    {"presenter all, launch to first page",
     {row::presenter_launch, nullptr, Bound::at_most, 250, "ms"}},
    {"presenter all launch over census5 window's",
     {row::presenter_launch, counter::over_window, Bound::at_most, 1.2, "x"}},
    {"presenter all, VmHWM after every page",
     {row::presenter_key_window, counter::hwm_mb, Bound::at_most, 64, "MB"}},
    // The PDF handout against the PNG export of the same pages.
    {"export all FILE.pdf over PNG export", {row::handout, counter::over_png, Bound::at_most, 2, "x"}},
    {"handout size over the PNG files", {row::handout, counter::size_over_png, Bound::at_most, 1.2, "x"}},
    // The view of a search: every frame within a display frame, so that play at 1000
    // steps a second shows the latest step at each; a jump or a step back within 50 ms.
    {"watch frame, largest", {row::watch_frame, counter::largest_frame_ms, Bound::at_most, 16, "ms"}},
    {"watch jump to any step, largest",
     {row::watch_jump, counter::largest_frame_ms, Bound::at_most, 50, "ms"}},
    {"watch search recorded", {row::watch_record, nullptr, Bound::at_most, 50, "ms"}},
    {"watch key to next frame, window", {row::watch_key, nullptr, Bound::at_most, 16, "ms"}},
    // Counting past the listing: the counts' pages, drawn by every export, stay cheap; the
    // grid's page counts up to the 10 x 10 grid, some 15 ms of frontier search, drawn
    // while the presenter waits for a key and a few per cent of an export.
    {"counts, largest page", {row::counts_pages, counter::largest_page_ms, Bound::at_most, 40, "ms"}},
    // The grid's search at the published program's pace, one thread each; the command
    // quick from its first line.
    {"grid routes counted, n = 1 to 12, one thread",
     {row::grid_counts, nullptr, Bound::at_most, 200, "ms"}},
    {"grid routes, n = 14, one thread", {row::grid_14, nullptr, Bound::at_most, 450, "ms"}},
    {"grid routes, n = 15, one thread", {row::grid_15, nullptr, Bound::at_most, 1500, "ms"}},
    {"grid routes, n = 16, one thread", {row::grid_16, nullptr, Bound::at_most, 6000, "ms"}},
    {"grid routes, n = 16, peak memory", {row::grid_16, counter::hwm_mb, Bound::at_most, 150, "MB"}},
    {"graphsheets count, every table", {row::count_command, nullptr, Bound::at_most, 50, "ms"}},
    {"graphsheets count grid --up-to 10", {row::count_grid_10, nullptr, Bound::at_most, 50, "ms"}},
    {"graphsheets count grid --up-to 18, two cores",
     {row::count_grid_18, nullptr, Bound::at_most, 60000, "ms"}},
    {"graphsheets count grid --up-to 18, peak memory",
     {row::count_grid_18, counter::hwm_mb, Bound::at_most, 1000, "MB"}},
});
