// Where the presenter is and what each input does to that: a pure function from the
// state and one input to the next state, so every key can be tried without a window.
#pragma once
#include "pages/pages.h"
#include "presenter/controls.h"
#include "presenter/input.h"

#include <span>

// One program of the deck: its pages and report, and whether the report is out yet.
struct DeckProgram {
  ProgramPages rendered;
  bool reported = false;
};

int page_count(const DeckProgram& program);

// The caption in full screen: shown for a while after each press, or kept on, or off.
enum class CaptionMode { after_each_turn, kept_on, kept_off };

// The controls' state (the card, a typed page number, full screen, quit) and the pages'.
struct PresenterState : Controls {
  int program = 0;  // the program on screen, counted from 0 in the deck
  int page = 0;     // its page on screen, counted from 0
  bool whole_pixels = false;  // full screen at a whole factor only, not filling the screen
  CaptionMode caption = CaptionMode::after_each_turn;
  int presses = 0;            // inputs taken, each showing the caption again
};

// The longest page number one can type in a program of `pages` pages: as many digits as
// its count has; more are dropped, so a number too long never names a page past them.
int most_typed_digits(int pages);

PresenterState step(std::span<const DeckProgram> deck, const PresenterState& state,
                    const Input& input);
