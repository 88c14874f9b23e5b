// The controls without a window: play's arithmetic, the keys' effect on where the view
// is, and key sequences that must reach the same frame by different ways.
#include "commands/faults.h"
#include "pages/files.h"
#include "presenter/keys.h"
#include "programs/registry.h"
#include "tests/support/process.h"
#include "watch/frames.h"
#include "watch/play.h"
#include "watch/watchers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Play, StepsReachedAfterATimeAtEachSpeed) {
  const struct {
    int from, speed;
    long long elapsed_ms;
    int steps, reached;
  } cases[] = {
      {0, 0, 999, 100, 0},      {0, 0, 1000, 100, 1},      {5, 3, 1000, 100, 15},
      {0, 9, 1000, 5000, 1000}, {0, 9, 16, 5000, 16},      {0, 9, 60000, 5000, 4999},
      {10, 6, 250, 1000, 35},   {0, 4, 500, 1000, 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(step_after(c.from, c.speed, c.elapsed_ms, c.steps), c.reached)
        << "from " << c.from << " at " << speeds[c.speed] << "/s for " << c.elapsed_ms << " ms";
}

// A key press as the view of a search reads it.
Input press(const char* name, char character = 0) {
  Input input;
  input.kind = InputKind::key;
  input.name = name;
  input.character = character;
  return input;
}

struct Press {
  Input input;
  long long play_ms = 0;  // then this long of play, if playing
};

Press key(const char* name, char character = 0) { return {press(name, character), 0}; }
Press typed(char c) { return {press(std::string(1, c).c_str(), c), 0}; }
Press wait(long long ms) { return {Input{}, ms}; }

// The keys in order, each followed by its time of play, as the window's loop does.
WatchState after(const Recording& r, const std::vector<Press>& presses) {
  WatchState s;
  const int steps = static_cast<int>(r.steps.size());
  for (const Press& p : presses) {
    if (Action a{}; read_press(p.input, s.typed_digits > 0, a)) {
      const char c = p.input.character;
      s = react(s, a, c >= '0' && c <= '9' ? c - '0' : 0, steps, r.finds);
    }
    if (s.playing && p.play_ms > 0) {
      s.step = step_after(s.step, s.speed, p.play_ms, steps);
      if (s.step == steps - 1) s.playing = false;
    }
  }
  return s;
}

TEST(Play, KeysMoveTheView) {
  const Recording r = record_search(*find_program("gridroutes"));
  const int last = static_cast<int>(r.steps.size()) - 1;
  const struct {
    std::vector<Press> presses;
    int step;
    bool playing;
    int speed;
  } cases[] = {
      {{}, 0, false, first_speed},
      {{key("right"), key("right")}, 2, false, first_speed},
      {{key("left")}, 0, false, first_speed},
      {{key("end"), key("right")}, last, false, first_speed},
      {{key("n", 'n')}, r.finds[0], false, first_speed},
      {{key("n", 'n'), key("n", 'n'), key("p", 'p')}, r.finds[0], false, first_speed},
      {{key("space")}, 0, true, first_speed},
      {{key("space"), wait(1000), key("space")}, 10, false, first_speed},
      {{key("up"), key("+", '+'), key("[+]")}, 0, false, first_speed + 3},
      {{key("down"), key("-", '-'), key("[-]"), key("down")}, 0, false, 0},
      {{key("end"), key("space")}, last, false, first_speed},
      {{typed('1'), typed('2'), key("return")}, 11, false, first_speed},
      {{typed('0'), key("return")}, 0, false, first_speed},
  };
  for (const auto& c : cases) {
    const WatchState s = after(r, c.presses);
    EXPECT_EQ(s.step, c.step);
    EXPECT_EQ(s.playing, c.playing);
    EXPECT_EQ(s.speed, c.speed);
  }
}

// A key held with Ctrl or Alt, or a modifier pressed alone.
Press held(const char* name, char character, bool control) {
  Press p = key(name, character);
  p.input.control = control;
  p.input.shortcut = true;
  return p;
}
Press modifier(const char* name) {
  Press p = key(name);
  p.input.modifier = true;
  return p;
}

// Escape drops a half-typed number, then leaves full screen, then quits; Ctrl-C quits
// at once, card or not; the desktop's shortcuts, a modifier alone and the window
// manager's resize do nothing, the key card staying up.
TEST(Play, WhatEndsTheView) {
  const Recording r = record_search(*find_program("census3"));
  const Press escape = key("escape"), f = key("f", 'f'), ctrl_c = held("c", 'c', true);
  Input resized;
  resized.kind = InputKind::resized;
  const struct {
    const char* what;
    std::vector<Press> presses;
    bool quit, full_screen, card;
    int typed_digits;
  } cases[] = {
      {"Escape", {escape}, true, false, false, 0},
      {"2 Escape", {typed('2'), escape}, false, false, false, 0},
      {"2 Escape Escape", {typed('2'), escape, escape}, true, false, false, 0},
      {"F 2 Escape", {f, typed('2'), escape}, false, true, false, 0},
      {"F 2 Escape Escape", {f, typed('2'), escape, escape}, false, false, false, 0},
      {"F 2 Escape Escape Escape", {f, typed('2'), escape, escape, escape}, true, false, false, 0},
      {"Ctrl-C", {ctrl_c}, true, false, false, 0},
      {"2 Ctrl-C", {typed('2'), ctrl_c}, true, false, false, 0},
      {"H Ctrl-C", {key("h", 'h'), ctrl_c}, true, false, true, 0},
      {"2 Alt+Tab", {typed('2'), held("tab", 0, false)}, false, false, false, 1},
      {"Ctrl+Q", {held("q", 'q', true)}, false, false, false, 0},
      {"H Shift", {key("h", 'h'), modifier("left shift")}, false, false, true, 0},
      {"H, resized", {key("h", 'h'), {resized, 0}}, false, false, true, 0},
  };
  for (const auto& c : cases) {
    const WatchState s = after(r, c.presses);
    EXPECT_EQ(s.quit, c.quit) << c.what;
    EXPECT_EQ(s.full_screen, c.full_screen) << c.what;
    EXPECT_EQ(s.card, c.card) << c.what;
    EXPECT_EQ(s.typed_digits, c.typed_digits) << c.what;
  }
}

TEST(Play, AStepNumberBeyondTheLastIsRefused) {
  const Recording r = record_search(*find_program("census3"));
  const WatchState s = after(r, {typed('9'), key("return")});
  EXPECT_EQ(s.step, 0);
  EXPECT_EQ(s.refused, 9);
}

// Ways to the same step that must show the same frame.
TEST(Play, TheSameFrameHoweverTheStepWasReached) {
  const struct {
    const char* program;
    std::vector<Press> one, other;
  } cases[] = {
      {"gridroutes", {key("space"), wait(700), key("space")},
       {key("right"), key("right"), key("right"), key("right"), key("right"), key("right"),
        key("right")}},
      {"k6paths", {key("right"), key("right"), key("right"), key("left")},
       {key("right"), key("right")}},
      {"census4", {key("end"), key("home")}, {}},
      {"allroutes", {key("n", 'n'), key("n", 'n'), key("n", 'n')}, {}},  // the third find, typed
      {"treepath", {key("end")}, {key("space"), wait(5000)}},
  };
  for (const auto& c : cases) {
    const Recording r = record_search(*find_program(c.program));
    std::vector<Press> other = c.other;
    if (other.empty() && !c.one.empty() && c.one[0].input.character == 'n') {
      for (const char ch : std::to_string(r.finds[2] + 1)) other.push_back(typed(ch));
      other.push_back(key("return"));
    }
    const WatchState a = after(r, c.one), b = after(r, other);
    ASSERT_EQ(a.step, b.step) << c.program;
    EXPECT_EQ(page_rgb(frame_page(r, a.step)), page_rgb(frame_page(r, b.step))) << c.program;
  }
}

}  // namespace

namespace {

// One key table, two views: a key of both acts alike in each, one of a view only in it.
TEST(WatchKeys, EachViewReadsItsOwnRows) {
  const struct {
    Input input;
    Action presenter, watch;
  } cases[] = {
      {press("right"), Action::next, Action::step_forward},
      {press("left"), Action::previous, Action::step_back},
      {press("space"), Action::next, Action::play_pause},
      {press("n", 'n'), Action::next, Action::next_find},
      {press("up"), Action::previous, Action::faster},
      {press("[-]"), Action::none, Action::slower},
      {press("home"), Action::first, Action::first},
      {press("f11"), Action::toggle_full_screen, Action::toggle_full_screen},
      {press("escape"), Action::escape, Action::escape},
      {press("tab"), Action::next_program, Action::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(action_of(c.input, false, View::presenter), c.presenter) << c.input.name;
    EXPECT_EQ(action_of(c.input, false, View::watch), c.watch) << c.input.name;
  }
}

// The watch view's card: its own rows and those of both views, in its own words.
TEST(WatchKeys, TheCardSaysStepsNotPages) {
  std::vector<std::string> lines;
  for (const KeyCardLine& line : watch_key_card()) lines.push_back(line.action);
  const std::vector<std::string> expected = {
      "First, last step", "Step by number", "Full screen", "These keys", "Quit",
      "Play, pause", "Step forward, back", "Next, previous find", "Faster, slower"};
  EXPECT_EQ(lines, expected);
}

// One grammar for a list of steps: numbers from 1 without a leading zero, ranges and
// last, one comma between each item and the next; an empty item refused wherever it
// stands, and the refusal giving the grammar the help and the man page give.
TEST(Play, AStepListReadsOneGrammar) {
  const int steps = 12;
  const struct {
    const char* list;
    std::vector<int> chosen;  // from 1; none for a list refused
    const char* refusal = "";
  } cases[] = {
      {"1", {1}},
      {"1-3,last", {1, 2, 3, 12}},
      {"10-last", {10, 11, 12}},
      {"2,2", {2, 2}},
      {"12", {12}},
      {"", {}, "no steps given"},
      {",1", {}, "\",1\" has an empty item between its commas"},
      {"1,", {}, "\"1,\" has an empty item between its commas"},
      {"1,,2", {}, "\"1,,2\" has an empty item between its commas"},
      {",", {}, "\",\" has an empty item between its commas"},
      {"01", {}, "\"01\" names no steps"},
      {"1-05", {}, "\"1-05\" names no steps"},
      {"0", {}, "\"0\" names no steps"},
      {"13", {}, "\"13\" names no steps"},
      {"3-2", {}, "\"3-2\" names no steps"},
      {"1-", {}, "\"1-\" names no steps"},
      {"-1", {}, "\"-1\" names no steps"},
      {"first", {}, "\"first\" names no steps"},
      {" 1", {}, "\" 1\" names no steps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    std::vector<int> chosen;
    std::string error;
    const bool read = read_step_list(c.list, steps, chosen, error);
    EXPECT_EQ(read, c.chosen.size() > 0);
    std::vector<int> from_one;
    for (const int step : chosen) from_one.push_back(step + 1);
    EXPECT_EQ(from_one, c.chosen);
    if (!read) {
      EXPECT_EQ(error, std::string(c.refusal) + ": STEPS takes " + step_list_grammar +
                           "; this search has 12 steps");
    }
  }
}

// The man page says the grammar in the reader's words, and the help's example reads.
TEST(Play, TheHelpAndTheManPageGiveTheReadersGrammar) {
  std::string page = read_file(SOURCE_DIR "/packaging/graphsheets.1.in");
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.erase(at, 1);
  EXPECT_NE(page.find(step_list_grammar), std::string::npos)
      << "packaging/graphsheets.1.in does not say: " << step_list_grammar;
  const CommandResult help = run_command({BIN_DIR "/graphsheets", "help"});
  const std::string example = "(1-10,last)";
  ASSERT_NE(help.out.find("frames PROGRAM STEPS DIR"), std::string::npos) << help.out;
  ASSERT_NE(help.out.find(example), std::string::npos) << help.out;
  std::vector<int> chosen;
  std::string error;
  EXPECT_TRUE(read_step_list("1-10,last", 20, chosen, error)) << error;
}

}  // namespace
