// Where the label font is, for every tool that draws text: the file GRAPHSHEETS_FONT
// names, which the front end sets to the font it finds beside itself (so that a tool
// runs in the user's own folder), or else "times.ttf" in the working directory, where a
// program run by hand from the build's run folder finds it. No SDL: the front end links
// it too.
#pragma once
#include <string>

inline constexpr const char* label_font_variable = "GRAPHSHEETS_FONT";

// The path to open.
std::string label_font_path();
// The font as a message names it: "\"times.ttf\" in FOLDER", the folder absolute.
std::string label_font_place();
// What to do when it cannot serve, as every tool says it: "put a TrueType font there as
// times.ttf", the file's own name.
std::string label_font_remedy();
// The one line for a font that cannot serve: "cannot open the label font: PLACE: WHY;
// REMEDY".
std::string label_font_fault(const std::string& why);
