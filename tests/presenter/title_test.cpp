// Window titles: where the presenter is, the report on the last page, typed numbers.
#include "presenter/title.h"
#include "tests/presenter/state_at.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace std::string_view_literals;

// Tests pick a program by its place here, so the order matters: at(2, 0) is k6paths. The reports
// keep stray spaces and a newline for the title to tidy, and gridroutes has none.
const std::vector<DeckProgram> titled_deck = {
    deck_program("census5", 13, "728 "),
    deck_program("census5-summary", 13, "N=5  \nNumber of connected graphs: 728 "),
    deck_program("k6paths", 1, "65   65   65.2  "),
    deck_program("gridroutes", 21),
};

// The program index is not checked, so it must lie within titled_deck.
std::string title_at(const PresenterState& s, const std::string& notice = "") {
  return describe_state(titled_deck[s.program].rendered, s, notice);
}


// The state counts pages from 0 and the title from 1: of 13 pages, page 11 reads "page 12" without
// a report, and page 12 is the last and carries it.
TEST(Title, NamesTheProgramAndPageAndOnTheLastPageTheReport) {
  const struct {
    PresenterState state;
    const char* title;
  } cases[] = {
      {at(0, 0), "census5 — page 1 of 13"},
      {at(0, 11), "census5 — page 12 of 13"},
      {at(0, 12), "census5 — page 13 of 13 — 728"},
      {at(1, 12), "census5-summary — page 13 of 13 — N=5; Number of connected graphs: 728"},
      {at(2, 0), "k6paths — page 1 of 1 — 65 65 65.2"},
      {at(3, 20), "gridroutes — page 21 of 21"},
  };
  for (const auto& c : cases) EXPECT_EQ(title_at(c.state), c.title);
}

TEST(Title, ShowsTheNumberBeingTypedAndTheOneRefused) {
  PresenterState s = at(0, 2);
  s.typed = 12;
  s.typed_digits = 2;
  EXPECT_EQ(title_at(s), "census5 — page 3 of 13 — go to page 12: Enter");
  // A fresh state drops the typed 12 before a refusal is set.
  s = at(0, 2);
  s.refused = 20;
  EXPECT_EQ(title_at(s), "census5 — page 3 of 13 — no page 20: census5 has pages 1 to 13");
  s = at(2, 0);
  // Zero can itself be refused, so it cannot also mean that nothing was.
  s.refused = 0;
  EXPECT_EQ(title_at(s),
            "k6paths — page 1 of 1 — 65 65 65.2 — no page 0: k6paths has one page");
  EXPECT_EQ(title_at(at(3, 0), "full screen failed: no mode"),
            "gridroutes — page 1 of 21 — full screen failed: no mode");
}

// Runs of blanks shrink to one space and runs of line ends to one "; ", so "a\r\n\nb" gives "a;
// b".
TEST(ReadableReport, OneLineWithoutEdges) {
  const struct {
    std::string_view report, line;
  } cases[] = {
      {"4 ", "4"},
      {"", ""},
      {"  \n ", ""},
      {"N=5  \nNumber of connected graphs: 728 ", "N=5; Number of connected graphs: 728"},
      {"a\r\n\nb", "a; b"},
      {"65   65   65.2  ", "65 65 65.2"},
      {"tab\there\x01", "tab here"},
  };
  for (const auto& c : cases) EXPECT_EQ(readable_report(c.report), c.line) << c.report;
}

}  // namespace
