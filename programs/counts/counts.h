// The counts' pages: each table of counts beside its listing's counts, one page each.
#pragma once
#include "programs/page_words.h"

namespace counts {

// What page `page` (from 0) shows, in one line.
PageWords page_words(int page);
int run();

}  // namespace counts
