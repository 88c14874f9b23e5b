// The registry of the suite's programs.
#include "tools/programs.h"

#include <array>

namespace census3 { int census_run(); }
namespace census4 { int census_run(); }
namespace census5 { int census_run(); }
namespace census5_summary { int census_run(); }
namespace k6paths { int run(); }
namespace gridroutes { int run(); }
namespace allroutes { int run(); }
namespace treepath { int run(); }

namespace {

// The order here is the order in which all_programs() lists them, and so that of the names in the
// usage message. The array's length follows from its entries, so a new program needs only its
// declaration above and a row here.
constexpr std::array programs = {
    Program{"census3", census3::census_run,
            "every labelled graph on 3 vertices, the 4 connected ones ringed in red"},
    Program{"census4", census4::census_run,
            "every labelled graph on 4 vertices, the 38 connected ones ringed in red"},
    Program{"census5", census5::census_run,
            "every labelled graph on 5 vertices over 12 pages, the 728 connected ones ringed"},
    Program{"census5-summary", census5_summary::census_run,
            "the census5 pages with a labelled two-line report"},
    Program{"k6paths", k6paths::run,
            "the 65 paths between opposite vertices of the complete graph on six vertices"},
    Program{"gridroutes", gridroutes::run,
            "a numbered 5 x 5 grid, then its 4256 corner-to-corner routes that start right"},
    Program{"allroutes", allroutes::run,
            "the 13 routes between the top and bottom vertex of a six-vertex graph"},
    Program{"treepath", treepath::run,
            "a 19-vertex tree, then the path between vertices 3 and 18"},
};

}  // namespace

// A view, not a copy: the array has static storage, so the span stays valid for the whole run.
std::span<const Program> all_programs() { return programs; }

// Whole names are compared, case included: "census5" does not match "census5-summary".
const Program* find_program(std::string_view name) {
  for (const Program& p : programs)
    if (name == p.name) return &p;
  // An unknown or empty name ends here, so callers must test for null before using the result.
  return nullptr;
}
