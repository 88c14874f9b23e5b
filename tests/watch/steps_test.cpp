// Each program's recorded search against the program itself: as many steps as its search
// makes calls, graphs or climbs, and its finds in the sheet's order, each find's
// thumbnail drawn from the recording on the very pixels of the sheet's thumbnail.
#include "commands/program_names.h"
#include "programs/registry.h"
#include "tests/support/pages.h"
#include "watch/frames.h"
#include "watch/watchers.h"

#include "programs/allroutes/allroutes.h"
#include "programs/gridroutes/gridroutes.h"
#include "programs/k6paths/k6paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the calls of a path search, as the sheet's run makes them.
struct CallCounter {
  int* calls;
  void enter(int, int) const { *calls += 1; }
  void refuse(int, int) const {}
  void back(int) const {}
};

int gridroutes_calls() {
  int calls = 0;
  gridroutes::Grid g{};
  build_adjacency(g);
  follow_first_step_only(g);
  find_routes(g, gridroutes::start_vertex, 0, [](int) {}, CallCounter{&calls});
  return calls;
}

int k6paths_calls() {
  int calls = 0;
  k6paths::PathSearch s{};
  find_paths(s, k6paths::start_vertex, 0, [](const k6paths::PathSearch&, int) {},
             CallCounter{&calls});
  return calls;
}

int allroutes_calls() {
  int calls = 0;
  const StepCalls counter{&calls, [](void* c, int, int) { *static_cast<int*>(c) += 1; },
                          [](void*, int, int) {}, [](void*, int) {}};
  allroutes::fill_neighbour_tables();
  allroutes::find_routes_watched(allroutes::source_vertex, 0,
                                 [](const allroutes::RouteStack&, int) {}, counter);
  return calls;
}

// One step per graph: 2 to the number of edges of the complete graph on N vertices.
template <int N>
int graphs() {
  return 1 << (N * (N - 1) / 2);
}

// treepath climbs from 3 to the root in two steps and from 18 in five, then finds 0 and
// 1 on both chains.
int tree_steps() { return 2 + 5 + 2; }

// Where the sheet puts its k-th thumbnail (from 0): the page (from 0) and the point its
// thumbnail drawing takes.
struct Placed {
  int page, x, y;
};

struct Case {
  const char* program;
  int (*steps)();  // the steps its search takes
  int finds;       // the program's own count
  Placed (*place)(int k, const Recording& r);
};

Placed grid_place(int k, const Recording&) {
  const int on_page = k % 221;
  return {1 + k / 221, 9 + 45 * (on_page % 17), 9 + 45 * (on_page / 17)};
}
Placed k6_place(int k, const Recording&) { return {0, 34 + 63 * (k % 12), 34 + 68 * (k / 12)}; }
Placed all_place(int k, const Recording&) { return {0, 78 + 117 * (k % 6), 117 + 195 * (k / 6)}; }
// A connected graph's thumbnail stands where its graph's number puts it, 90 to a page.
Placed census_place(int k, const Recording& r) {
  const int j = r.finds[k], on_page = j % 90;
  return {j / 90, 30 + 80 * (on_page % 10), 30 + 60 * (on_page / 10)};
}

const Case cases[] = {
    {"census3", graphs<3>, 4, census_place},
    {"census4", graphs<4>, 38, census_place},
    {"census5", graphs<5>, 728, census_place},
    {"census5-summary", graphs<5>, 728, census_place},
    {"k6paths", k6paths_calls, 65, k6_place},
    {"gridroutes", gridroutes_calls, 4256, grid_place},
    {"allroutes", allroutes_calls, 13, all_place},
    {"treepath", tree_steps, 6, nullptr},  // last: it draws one path, no thumbnails
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.program; }

class Steps : public ::testing::TestWithParam<Case> {};

TEST_P(Steps, AsManyAsTheSearchTakesWithTheProgramsCount) {
  const Case& c = GetParam();
  const Recording r = record_search(*find_program(c.program));
  ASSERT_NE(r.watcher, nullptr);
  EXPECT_EQ(static_cast<int>(r.steps.size()), c.steps());
  EXPECT_EQ(r.steps.back().found, c.finds);
  if (r.watcher->kind != SearchKind::tree) {
    EXPECT_EQ(static_cast<int>(r.finds.size()), c.finds);
  }
  for (std::size_t s = 1; s < r.steps.size(); ++s) ASSERT_GE(r.steps[s].found, r.steps[s - 1].found);
}

TEST_P(Steps, TitlesAtTheFirstAndLastStep) {
  const Case& c = GetParam();
  const Recording r = record_search(*find_program(c.program));
  const std::string t = std::to_string(r.steps.size());
  EXPECT_EQ(frame_title(r, 0), std::string(c.program) + " — step 1 of " + t + " — " +
                                   (r.steps[0].find ? "1" : "0") + " found");
  EXPECT_EQ(frame_title(r, static_cast<int>(r.steps.size()) - 1),
            std::string(c.program) + " — step " + t + " of " + t + " — " +
                std::to_string(c.finds) + " found");
}

// The k-th find's thumbnail, drawn alone from the recording, sets no pixel that the
// sheet's k-th thumbnail does not set alike.
class Thumbnails : public ::testing::TestWithParam<Case> {};

TEST_P(Thumbnails, EachFindIsTheSheetsThumbnailInItsPlace) {
  const Case& c = GetParam();
  const Program& program = *find_program(c.program);
  const Recording r = record_search(program);
  const ProgramRun sheet = run_program(program.run);
  ASSERT_EQ(sheet.status, 0);
  // The finds page by page, all of a page's thumbnails drawn at once: they never overlap.
  const int finds = static_cast<int>(r.finds.size());
  for (int first = 0; first < finds;) {
    const int page = c.place(first, r).page;
    int end = first;
    while (end < finds && c.place(end, r).page == page) ++end;
    ASSERT_LT(page, static_cast<int>(sheet.pages.size()));
    const RgbImage alone = draw_alone(ScreenText::none, [&] {
      for (int k = first; k < end; ++k) {
        const Placed at = c.place(k, r);
        r.watcher->draw_find(r, k, at.x, at.y);  // as the frames draw it, in the sheet's place
      }
    });
    int set = 0;
    for (int y = 0; y < alone.height; ++y)
      for (int x = 0; x < alone.width; ++x) {
        const Rgb p = pixel_at(alone, x, y);
        if (p == rgb_white) continue;
        ++set;
        ASSERT_EQ(p, pixel_at(sheet.pages[page], x, y))
            << c.program << ": the finds " << first + 1 << " to " << end
            << " differ from the sheet's page " << page + 1 << " at (" << x << ", " << y << ")";
      }
    ASSERT_GT(set, 0) << c.program << ": the finds from " << first + 1 << " drew nothing";
    first = end;
  }
}

std::string name_of(const ::testing::TestParamInfo<Case>& info) {
  return test_name_for(info.param.program);
}

INSTANTIATE_TEST_SUITE_P(Programs, Steps, ::testing::ValuesIn(cases), name_of);
// treepath draws one path and no thumbnails: the others.
INSTANTIATE_TEST_SUITE_P(Programs, Thumbnails,
                         ::testing::ValuesIn(std::begin(cases), std::end(cases) - 1), name_of);

// One row for each program, from its folder; the registry's line says whether it has a
// search to watch, and its row and the front end's word for it agree.
TEST(Watchers, OneForEachProgramAsItsLineSays) {
  ASSERT_EQ(all_watchers().size(), all_programs().size());
  for (const Program& p : all_programs()) {
    const Watcher* w = find_watcher(p.name);
    ASSERT_NE(w, nullptr) << p.name;
    EXPECT_EQ(w->kind == SearchKind::none, p.search == Search::none) << p.name;
    EXPECT_EQ(runs_a_search(p.name), p.search == Search::watched) << p.name;
  }
}

}  // namespace
