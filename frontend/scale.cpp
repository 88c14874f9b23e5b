#include "frontend/scale.h"

#include "kit/kit.h"

namespace {

bool holds(const Desktop& d, int factor) {
  return screen_width * factor <= d.width && screen_height * factor <= d.height;
}

std::string size_text(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

int fitting_factor(const Desktop& desktop) {
  int factor = 4;
  while (factor > 1 && !holds(desktop, factor)) --factor;
  return factor;
}

Factor choose_factor(const ScaleOption& scale, const Desktop& desktop) {
  Factor f;
  if (!scale.fit) {
    f.factor = scale.factor;
    // Unknown, the display is the program's to find; it says so itself if it cannot.
    if (!desktop.known || holds(desktop, f.factor)) return f;
    const int most = fitting_factor(desktop);
    f.ok = false;
    f.error = "at --scale " + std::to_string(f.factor) + " the window is " +
              size_text(screen_width * f.factor, screen_height * f.factor) +
              ", larger than the display (" + size_text(desktop.width, desktop.height) + "); " +
              (most > 1 ? "--scale " + std::to_string(most) + " is the largest that fits"
                        : "only the unscaled window fits: leave out --scale");
    return f;
  }
  if (!desktop.known) {
    f.ok = false;
    f.error = "cannot read the display's size for --scale fit; give the factor itself, "
              "for example --scale 2";
    return f;
  }
  f.factor = fitting_factor(desktop);
  if (f.factor == 1)
    f.note = "--scale fit: the display (" + size_text(desktop.width, desktop.height) +
             ") holds no window larger than " + size_text(screen_width, screen_height) +
             ", so the window is not scaled";
  return f;
}
