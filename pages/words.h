// A page's words: one line saying what it shows, made by its program's folder.
#pragma once
#include "pages/pages.h"

#include <cstddef>
#include <string>

// What page `page` (from 0) of `rendered` shows; empty past its last page.
std::string describe_page(const ProgramPages& rendered, std::size_t page);
