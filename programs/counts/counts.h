// The counts' pages: each table of counts beside its listing's counts, one page each.
#pragma once

namespace counts {

int run();

}  // namespace counts
