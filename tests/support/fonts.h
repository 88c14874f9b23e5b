// Label fonts that cannot serve, made from a good one.
#pragma once
#include <string>

// `font` (the bytes of a TrueType file) with every glyph outline overwritten: it opens,
// but renders nothing.
std::string with_damaged_glyphs(std::string font);
