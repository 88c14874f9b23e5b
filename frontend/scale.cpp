/*
 * Settles the window's factor: a number given is checked against the desktop, fit is worked out
 * from it.
 */
#include "frontend/scale.h"

#include "kit/kit.h"

Factor choose_factor(const ScaleOption& scale, const Desktop& desktop) {
  Factor f;
  if (!scale.fit) {
    f.factor = scale.factor;
    // An unknown desktop gives no refusal, so an explicit factor then passes unchecked.
    f.error = scale_refusal(desktop, f.factor);
    f.ok = f.error.empty();
    return f;
  }
  if (!desktop.known) {
    f.ok = false;
    f.error = "cannot read the display's size for --scale fit; give the factor itself, "
              "for example --scale 2";
    return f;
  }
  f.factor = fitting_factor(desktop);
  // A 1920x1080 display gives 1, as 2 needs 1600x1200.
  if (f.factor == 1)
    f.note = "--scale fit: the display (" + size_text(desktop.width, desktop.height) +
             ") holds no window larger than " + size_text(screen_width, screen_height) +
             ", so the window is not scaled";
  return f;
}
