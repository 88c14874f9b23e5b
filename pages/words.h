// The words for a page: one line saying what it shows, for the alternative text of its
// image, the screen reader and the caption.
#pragma once
#include "pages/pages.h"

#include <cstddef>
#include <string>

// Page `page` (from 0) of the rendered program in one line.
std::string describe_page(const ProgramPages& rendered, std::size_t page);
