// The counts count without a search: their row of the view of a search is empty.
#include "programs/watcher.h"

namespace counts {

Watcher watcher() { return no_search_watcher(); }

}  // namespace counts
