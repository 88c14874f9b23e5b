// The advance wait's promises in a real window, on gridroutes and its 21 pages: what
// turns a page (a key press, a close request), what does not (the mouse, a key
// release, the window hidden or covered), and that presses are queued, not lost.
#include "tests/e2e/session.h"

#include <cstdio>
#include <string>

namespace {

TEST(AdvanceWaitInAWindow, TurnsOnKeyPressesAndCloseRequestsOnly) {
  Exported exported;
  ASSERT_TRUE(export_pages("gridroutes", exported));
  ASSERT_EQ(exported.pages.size(), 21u);
  const auto page = [&](int n) -> const RgbImage& { return exported.pages[n - 1]; };
  XServer server;
  ASSERT_TRUE(server.start());
  Session s(server, "gridroutes");
  ASSERT_TRUE(s.start(run_dir));

  ASSERT_TRUE(s.shows(page(1), 1));
  ASSERT_TRUE(s.press({"space"}));

  // Mouse motion, clicks of every button and the wheel, and a drag: page 2 holds.
  ASSERT_TRUE(s.shows(page(2), 2));
  const std::string window = std::to_string(s.window());
  ASSERT_TRUE(s.xdotool({"mousemove", "--window", window, "10", "10", "mousemove", "--window",
                         window, "700", "500", "click", "1", "click", "2", "click", "3",
                         "click", "4", "click", "5", "mousedown", "1", "mousemove", "--window",
                         window, "400", "300", "mouseup", "1"}));
  ASSERT_TRUE(pointer_over(server.display(), s.window())) << "the mouse input missed the window";
  ASSERT_TRUE(s.stays_on(page(2), 2));

  // A close request turns page 2; the window stays and the program goes on.
  ASSERT_TRUE(s.request_close());
  ASSERT_TRUE(s.shows(page(3), 3));

  // Minimised and brought back, then partly covered and uncovered: the window has lost
  // its pixels each time and must show page 3 again, still waiting.
  ASSERT_TRUE(s.hide_and_show());
  ASSERT_TRUE(s.shows(page(3), 3));
  s.cover_and_uncover();
  ASSERT_TRUE(s.shows(page(3), 3));
  ASSERT_TRUE(s.stays_on(page(3), 3));

  // A press turns page 3; its release, coming during page 4's wait, does not turn 4.
  ASSERT_TRUE(s.xdotool({"keydown", "a"}));
  ASSERT_TRUE(s.shows(page(4), 4));
  ASSERT_TRUE(s.xdotool({"keyup", "a"}));
  ASSERT_TRUE(s.stays_on(page(4), 4));

  // Two presses sent together turn two pages: the second waits in the queue for page
  // 5's wait and ends it at once. Page 6 then holds.
  ASSERT_TRUE(s.press({"b", "c"}));
  ASSERT_TRUE(s.shows(page(6), 6));
  ASSERT_TRUE(s.stays_on(page(6), 6));

  for (int n = 6; n < 21; ++n) {
    ASSERT_TRUE(s.press({"Return"}));
    ASSERT_TRUE(s.shows(page(n + 1), n + 1));
  }
  // A close request on the last page ends the run as a key press would.
  ASSERT_TRUE(s.stays_on(page(21), 21));
  ASSERT_TRUE(s.request_close());
  EXPECT_TRUE(s.ends_with(""));
  std::printf("gridroutes: 21 pages matched, %d key presses (one held down and released "
              "apart), %d close requests, mouse input on page 2\n",
              s.key_presses() + 1, s.close_requests());
}

}  // namespace
