// The static index page of an export of every program: no script, nothing fetched from
// elsewhere, only the exported pages beside it.
#pragma once
#include "pages/pages.h"

#include <span>
#include <string>
#include <string_view>

// Text with &, <, > and " written as character references.
std::string escape_html(std::string_view text);

// HTML text of index.html: for each program in turn its name, its description, its
// standard output and every page, in order, the pages being PROGRAM/page-01.png, … beside it.
std::string render_index(std::span<const ProgramPages> programs);
