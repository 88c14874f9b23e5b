// Running the tools: each in the user's own working directory, told where the label font
// is; the one the user asked for in place of the front end, or the programs of the tour
// one after another.
#pragma once
#include "frontend/places.h"

#include <string>
#include <vector>

// One line on stderr, "graphsheets: MESSAGE", and the exit status.
[[noreturn]] void fail(int status, const std::string& message);
void say(const std::string& message);

// The tool's path in places.tools; fails, saying what to do, when it is not there.
std::string require_tool(const Places& places, const std::string& tool);
// Names the font folder's times.ttf as the label font of the tools it runs (the kit's
// GRAPHSHEETS_FONT); fails, when the font is needed, if it is not there.
void name_label_font(const Places& places, bool font_needed);
// Becomes the tool with these arguments (after its name).
[[noreturn]] void exec_tool(const std::string& path, const std::vector<std::string>& arguments);

// The programs at `paths` in order, each from its start to its end, a line break on
// standard output after each. A program that fails ends the tour with its status, one
// ended by a signal with that signal. SIGINT, SIGTERM and SIGHUP end the program on
// screen and then the tour itself, by the same signal.
int run_tour(const std::vector<std::string>& names, const std::vector<std::string>& paths);
