// The view's course: what does not depend on the view's state.
#include "presenter/view_loop.h"

bool open_view(int scale, const std::string& title, std::string& error,
               const Windowless& windowless) {
  if (open_viewer(scale, title, error, windowless)) return true;
  error = "cannot start the display: " + error;
  return false;
}

std::string follow_full_screen(bool now, bool& wanted) {
  std::string error;
  // set_full_screen is called only when the two differ. After a failure `wanted` goes back to
  // `now`, so the view's state matches the window and the next toggle tries again.
  if (wanted == now || set_full_screen(wanted, error)) return "";
  const std::string fault = (wanted ? "full screen failed: " : "cannot leave full screen: ") + error;
  wanted = now;
  return fault;
}
