// What the presenter's pages and the view of a search share, as one step: the key card,
// a number being typed and its Enter, the Escape ladder, quit and full screen. Each view
// keeps its state on these and adds its own moves; the browser's page (web/present.js)
// does the same, and a table of key sequences holds the two to each other.
#pragma once
#include "presenter/input.h"
#include "presenter/keys.h"

struct Controls {
  int typed = 0;         // a number being typed (a page, a step), until Enter
  int typed_digits = 0;  // 0: nothing typed
  int refused = -1;      // a typed number that names nothing in the view, or -1
  bool card = false;     // the key card is over the view
  bool full_screen = false;
  bool quit = false;
};

// What the controls leave to the view after an input.
struct ViewMove {
  bool pressed = false;          // a press of the user's, not a window event, a modifier
                                 // alone or a shortcut of the desktop's
  Action action = Action::none;  // the view's own move, or typed_page
  int number = 0;                // typed_page: the number typed, from 1 to the view's count
};

// One input to the controls of `view`, whose numbers run from 1 to `count` and are
// typed in `most_digits` digits at most. The card takes any press that comes while it
// is up and nothing else happens; Ctrl-C and the close button quit, card or not.
ViewMove step_controls(Controls& controls, const Input& input, View view, int count,
                       int most_digits);
