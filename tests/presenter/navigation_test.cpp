// The presenter's keys, one input at a time, on a deck of three programs.
#include "presenter/keys.h"
#include "presenter/navigation.h"
#include "presenter/key_reading.h"
#include "presenter/viewer.h"
#include "tests/presenter/state_at.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Checks how the presenter's state changes as inputs reach step. Small builders make the inputs,
// at makes a starting state, and run passes the inputs through step in order, each result going
// into the next call; the tests then compare fields of the final state. The keypad test makes its
// inputs with read_key instead, from SDL's symbols. Programs and pages count from 0, while a typed
// page number counts from 1. The page counts 2, 13 and 1 are built into the expected results, so
// changing one means working those out again.
const std::vector<DeckProgram> deck = {deck_program("census3", 2), deck_program("census5", 13),
                                       deck_program("k6paths", 1)};

// A key by SDL's name for it.
Input key(const char* name, bool shift = false) {
  Input input;
  input.kind = InputKind::key;
  input.name = name;
  input.shift = shift;
  return input;
}

Input typed(char c, bool shift = false) {
  Input input = key("", shift);
  input.name = std::string(1, c);
  input.character = c;
  return input;
}

// The modifier flag marks these, not the name: with_control(modifier()) is still named left shift.
Input modifier(bool shift = false) {
  Input input = key("left shift", shift);
  input.modifier = true;
  return input;
}

// Sets shortcut as well, where with_alt sets shortcut alone, so control is what tells Ctrl+C from
// Alt+C.
Input with_control(Input input) {
  input.control = input.shortcut = true;
  return input;
}

Input with_alt(Input input) {
  input.shortcut = true;
  return input;
}

Input mouse(InputKind kind) {
  Input input;
  input.kind = kind;
  return input;
}


// The state is taken by value, so a test can try several inputs from one s and go on from it
// unchanged.
PresenterState run(PresenterState s, const std::vector<Input>& inputs) {
  for (const Input& input : inputs) s = step(deck, s, input);
  return s;
}

struct Move {
  const char* what;
  PresenterState from;
  std::vector<Input> inputs;
  int program, page;  // where it must end
};

// GoogleTest finds this by its name and argument type, and prints the row's words where it would
// otherwise dump the struct's bytes.
void PrintTo(const Move& m, std::ostream* os) { *os << m.what; }

class Moves : public ::testing::TestWithParam<Move> {};

// A row that opens the card or begins a number must also end with it gone. The refused field is
// not compared, because a row such as 20 and Enter ends with it set.
TEST_P(Moves, EndOnTheirPage) {
  const Move& m = GetParam();
  const PresenterState s = run(m.from, m.inputs);
  EXPECT_EQ(s.program, m.program);
  EXPECT_EQ(s.page, m.page);
  EXPECT_FALSE(s.quit);
  EXPECT_FALSE(s.card);
  EXPECT_EQ(s.typed_digits, 0);
}

// Going back over a program's edge lands on the last page of the one before, (0, 1), while
// Shift+Tab lands on its first, (0, 0). With no program beyond, Tab and Shift+Tab keep the page
// too: (0, 1) stays (0, 1). The deck has 2 + 13 + 1 = 16 pages, so 15 Page Downs from the first
// reach the last, (2, 0).
const Move moves[] = {
    {"Right", at(1, 3), {key("right")}, 1, 4},
    {"Down", at(1, 3), {key("down")}, 1, 4},
    {"Space", at(1, 3), {key("space")}, 1, 4},
    {"Enter", at(1, 3), {key("return")}, 1, 4},
    {"the keypad's Enter", at(1, 3), {key("enter")}, 1, 4},
    {"Page Down", at(1, 3), {key("page down")}, 1, 4},
    {"N", at(1, 3), {typed('n')}, 1, 4},
    {"Shift+N", at(1, 3), {typed('n', true)}, 1, 4},
    {"left click", at(1, 3), {mouse(InputKind::left_click)}, 1, 4},
    {"wheel down", at(1, 3), {mouse(InputKind::wheel_down)}, 1, 4},
    {"Left", at(1, 3), {key("left")}, 1, 2},
    {"Up", at(1, 3), {key("up")}, 1, 2},
    {"Backspace", at(1, 3), {key("backspace")}, 1, 2},
    {"Page Up", at(1, 3), {key("page up")}, 1, 2},
    {"P", at(1, 3), {typed('p')}, 1, 2},
    {"right click", at(1, 3), {mouse(InputKind::right_click)}, 1, 2},
    {"wheel up", at(1, 3), {mouse(InputKind::wheel_up)}, 1, 2},
    {"Home", at(1, 7), {key("home")}, 1, 0},
    {"End", at(1, 7), {key("end")}, 1, 12},
    {"next on a program's last page", at(0, 1), {key("right")}, 1, 0},
    {"previous on a program's first page", at(1, 0), {key("left")}, 0, 1},
    {"next at the very end", at(2, 0), {key("space"), mouse(InputKind::left_click)}, 2, 0},
    {"previous at the very start", at(0, 0), {key("up"), mouse(InputKind::wheel_up)}, 0, 0},
    {"Tab", at(0, 1), {key("tab")}, 1, 0},
    {"Tab twice", at(0, 0), {key("tab"), key("tab")}, 2, 0},
    {"Tab on the last program", at(2, 0), {key("tab")}, 2, 0},
    {"Shift+Tab", at(1, 9), {key("tab", true)}, 0, 0},
    {"Shift+Tab on the first program", at(0, 1), {key("tab", true)}, 0, 1},
    {"across every page and back",
     at(0, 0),
     std::vector<Input>(15, key("page down")),
     2, 0},
    {"Home and End stay in the program", at(1, 5), {key("end"), key("end")}, 1, 12},
    {"a number and Enter", at(1, 0), {typed('1'), typed('2'), key("return")}, 1, 11},
    {"a number and the keypad's Enter", at(1, 0), {typed('3'), key("enter")}, 1, 2},
    {"a number and Shift+Enter", at(1, 0), {typed('3'), key("return", true)}, 1, 2},
    {"a number with leading zeros", at(1, 0), {typed('0'), typed('7'), key("return")}, 1, 6},
    {"the program's own pages", at(0, 0), {typed('2'), key("return")}, 0, 1},
    {"a number, then another key, forgets it", at(1, 4), {typed('9'), key("right")}, 1, 5},
    {"a number out of range stays", at(1, 4), {typed('2'), typed('0'), key("return")}, 1, 4},
    {"page 0 stays", at(1, 4), {typed('0'), key("return")}, 1, 4},
    {"Shift alone", at(1, 4), {modifier(true)}, 1, 4},
    {"Ctrl, Alt, Super alone", at(1, 4), {with_control(modifier()), with_alt(modifier())}, 1, 4},
    {"Alt+Tab", at(1, 4), {with_alt(key("tab"))}, 1, 4},
    {"Alt+Shift+Tab", at(1, 4), {with_alt(key("tab", true))}, 1, 4},
    {"Ctrl+Right", at(1, 4), {with_control(key("right"))}, 1, 4},
    {"Alt+N", at(1, 4), {with_alt(typed('n'))}, 1, 4},
    {"a key of no use", at(1, 4), {key("f5"), typed('x')}, 1, 4},
    {"a window event", at(1, 4), {mouse(InputKind::exposed), mouse(InputKind::nothing)}, 1, 4},
    {"the key after the card only takes it away", at(1, 4), {typed('h'), key("right")}, 1, 4},
    {"and the next one moves", at(1, 4), {typed('?', true), key("right"), key("right")}, 1, 5},
    {"a click takes the card away", at(1, 4), {typed('h'), mouse(InputKind::left_click)}, 1, 4},
    {"a modifier leaves the card", at(1, 4), {typed('h'), modifier(), key("right")}, 1, 4},
};

INSTANTIATE_TEST_SUITE_P(Keys, Moves, ::testing::ValuesIn(moves));

// Digits build the number from the left, 1 and then 1 × 10 + 3 = 13, and the page stays at 0 until
// Enter goes to index 12. A refused of -1 stands for no refusal.
TEST(TypedNumber, IsKeptUntilEnterAndShownWhileTyped) {
  PresenterState s = run(at(1, 0), {typed('1')});
  EXPECT_EQ(s.typed, 1);
  EXPECT_EQ(s.typed_digits, 1);
  s = run(s, {typed('3')});
  EXPECT_EQ(s.typed, 13);
  EXPECT_EQ(s.page, 0);
  s = run(s, {key("return")});
  EXPECT_EQ(s.page, 12);
  EXPECT_EQ(s.typed_digits, 0);
  EXPECT_EQ(s.refused, -1);
}

TEST(TypedNumber, OutOfRangeIsRefusedUntilTheNextKey) {
  // 14 has no more digits than 13, so it can be typed in full and is turned down only at Enter.
  PresenterState s = run(at(1, 4), {typed('1'), typed('4'), key("return")});
  EXPECT_EQ(s.refused, 14);
  EXPECT_EQ(s.page, 4);
  EXPECT_EQ(run(s, {modifier()}).refused, 14);  // Shift alone says nothing
  s = run(s, {key("right")});
  EXPECT_EQ(s.refused, -1);
  EXPECT_EQ(s.page, 5);
  EXPECT_EQ(run(at(2, 0), {typed('2'), key("return")}).refused, 2);
}

// As many digits as the program's page count has: census5's 13 pages take two, so
// eleven ones are page 11, and a page past the count is one digit too long to type.
TEST(TypedNumber, StopsAtThePageCountsDigits) {
  // Presses past the limit must leave the number as it was: nine 9s stay 99. Unlimited, eleven 1s
  // would make 11,111,111,111, more than a 32-bit int holds.
  const struct {
    int program;
    char digit;
    int presses, typed;
  } cases[] = {{1, '1', 11, 11}, {1, '9', 9, 99}, {0, '7', 3, 7}, {2, '1', 5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.presses, c.digit) + " in " + deck[c.program].rendered.program->name);
    PresenterState s = at(c.program, 0);
    for (int i = 0; i < c.presses; ++i) s = step(deck, s, typed(c.digit));
    EXPECT_EQ(s.typed, c.typed);
    s = step(deck, s, key("return"));
    // 11 is within 13, so the page becomes 10; 99 is not, so the page stays at 0 and refused is
    // 99. In the one-page program the page is 0 either way, and only refused shows that 1 was
    // accepted.
    EXPECT_EQ(s.page, c.typed <= page_count(deck[c.program]) ? c.typed - 1 : 0);
    EXPECT_EQ(s.refused, c.typed <= page_count(deck[c.program]) ? -1 : c.typed);
  }
  // The limit is the length of the page count in decimal, so it steps up from 9 to 10 and from 99
  // to 100.
  EXPECT_EQ(most_typed_digits(1), 1);
  EXPECT_EQ(most_typed_digits(9), 1);
  EXPECT_EQ(most_typed_digits(10), 2);
  EXPECT_EQ(most_typed_digits(99), 2);
  EXPECT_EQ(most_typed_digits(100), 3);
}

// Escape undoes one thing at a time: the number being typed, then full screen, then
// the presenter itself.
TEST(Escape, DropsATypedNumberThenLeavesFullScreenThenQuits) {
  // Each row starts at index 2. After 7 and Escape, Enter is the plain next key again and goes to
  // index 3, where a 7 still held would have led to index 6.
  const struct {
    const char* what;
    std::vector<Input> inputs;
    bool full_screen, quit;
    int page;
  } cases[] = {
      {"a number half typed", {typed('7'), key("escape")}, false, false, 2},
      {"then Enter goes nowhere", {typed('7'), key("escape"), key("return")}, false, false, 3},
      {"then a second Escape quits", {typed('7'), key("escape"), key("escape")}, false, true, 2},
      {"in full screen", {typed('f'), typed('1'), key("escape")}, true, false, 2},
      {"then leaves full screen", {typed('f'), typed('1'), key("escape"), key("escape")}, false,
       false, 2},
      {"then quits",
       {typed('f'), typed('1'), key("escape"), key("escape"), key("escape")}, false, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PresenterState s = run(at(1, 2), c.inputs);
    EXPECT_EQ(s.typed_digits, 0);
    EXPECT_EQ(s.full_screen, c.full_screen);
    EXPECT_EQ(s.quit, c.quit);
    EXPECT_EQ(s.page, c.page);
    EXPECT_EQ(s.refused, -1);
  }
}

// The keypad as SDL gives it: the symbol of its digit whether NumLock is on or not, with
// the digit typed only when it is on. Off, its keys move as the keys printed under the
// digits do; on, they type the page's number.
TEST(Keypad, MovesWithoutNumLockAndTypesDigitsWithIt) {
  constexpr int numlock = KMOD_NUM;
  // read_key takes SDL's symbol, the modifiers held and the character typed. Either sign is enough
  // for a digit: the character 3 without KMOD_NUM, or KMOD_NUM without a character. With Shift as
  // well and no character the key moves again, so 1 is End. The 13 given with Enter is the
  // carriage return it types, not a page number.
  const struct {
    const char* what;
    std::vector<Input> inputs;
    int page, typed_digits;
  } cases[] = {
      {"Up (8)", {read_key(SDLK_KP8, 0, 0)}, 4, 0},
      {"Down (2)", {read_key(SDLK_KP2, 0, 0)}, 6, 0},
      {"Left (4)", {read_key(SDLK_KP4, 0, 0)}, 4, 0},
      {"Right (6)", {read_key(SDLK_KP6, 0, 0)}, 6, 0},
      {"Home (7)", {read_key(SDLK_KP7, 0, 0)}, 0, 0},
      {"End (1)", {read_key(SDLK_KP1, 0, 0)}, 12, 0},
      {"Page Up (9)", {read_key(SDLK_KP9, 0, 0)}, 4, 0},
      {"Page Down (3)", {read_key(SDLK_KP3, 0, 0)}, 6, 0},
      {"5, which moves nowhere", {read_key(SDLK_KP5, 0, 0)}, 5, 0},
      {"Insert (0) and Delete (.)", {read_key(SDLK_KP0, 0, 0), read_key(SDLK_KP_PERIOD, 0, 0)}, 5, 0},
      {"NumLock's digit", {read_key(SDLK_KP8, numlock, '8')}, 5, 1},
      {"NumLock's digits and Enter",
       {read_key(SDLK_KP1, numlock, '1'), read_key(SDLK_KP2, numlock, '2'),
        read_key(SDLK_KP_ENTER, numlock, 13)}, 11, 0},
      {"a digit typed, NumLock's state not yet known", {read_key(SDLK_KP3, 0, '3')}, 5, 1},
      {"NumLock, typing nothing", {read_key(SDLK_KP3, numlock, 0)}, 5, 1},
      {"Shift turns NumLock round", {read_key(SDLK_KP1, numlock | KMOD_LSHIFT, 0)}, 12, 0},
      {"Home with a number half typed",
       {read_key(SDLK_KP9, numlock, '9'), read_key(SDLK_KP7, 0, 0)}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Index 5 of 13 pages keeps the moves apart: one back is 4, one on is 6, Home is 0 and End is
    // 12.
    const PresenterState s = run(at(1, 5), c.inputs);
    EXPECT_EQ(s.program, 1);
    EXPECT_EQ(s.page, c.page);
    EXPECT_EQ(s.typed_digits, c.typed_digits);
    EXPECT_FALSE(s.quit);
  }
}

TEST(FullScreen, FAndF11ToggleEscapeLeavesThenQuits) {
  PresenterState s = run(at(1, 2), {typed('f')});
  EXPECT_TRUE(s.full_screen);
  s = run(s, {key("f11")});
  EXPECT_FALSE(s.full_screen);
  // F11 turns full screen on again so that Escape has it to leave; the last check starts with it
  // off, and there Escape quits.
  s = run(s, {key("f11"), key("escape")});
  EXPECT_FALSE(s.full_screen);
  EXPECT_FALSE(s.quit);
  EXPECT_EQ(s.page, 2);
  EXPECT_TRUE(run(s, {key("escape")}).quit);
}

TEST(Quit, QEscapeCtrlCAndTheCloseButton) {
  EXPECT_TRUE(run(at(1, 2), {typed('q')}).quit);
  EXPECT_TRUE(run(at(1, 2), {typed('q', true)}).quit);
  EXPECT_TRUE(run(at(1, 2), {key("escape")}).quit);
  EXPECT_TRUE(run(at(1, 2), {with_control(typed('c'))}).quit);
  EXPECT_TRUE(run(at(1, 2), {mouse(InputKind::close)}).quit);
  // Even with the card up, or a number half typed.
  EXPECT_TRUE(run(at(1, 2), {typed('h'), mouse(InputKind::close)}).quit);
  EXPECT_TRUE(run(at(1, 2), {typed('h'), with_control(typed('c'))}).quit);
  // Q quits at once with a digit pending, where Escape would first drop the digit.
  EXPECT_TRUE(run(at(1, 2), {typed('4'), typed('q')}).quit);
  EXPECT_FALSE(run(at(1, 2), {with_alt(typed('q')), typed('c')}).quit);
  EXPECT_FALSE(run(at(1, 2), {typed('h'), typed('q')}).quit);  // the card's key first
}

// Each check starts again from the same s, with the card up. Alt+Tab must leave the card, as a
// modifier alone does, while a plain Z takes it away.
TEST(Card, HAndQuestionMarkShowItUntilTheNextKey) {
  for (const Input& shows : {typed('h'), typed('h', true), typed('?', true)}) {
    PresenterState s = run(at(1, 2), {shows});
    EXPECT_TRUE(s.card);
    EXPECT_TRUE(run(s, {modifier()}).card);
    EXPECT_TRUE(run(s, {with_alt(key("tab"))}).card);
    EXPECT_FALSE(run(s, {typed('z')}).card);
  }
}

TEST(Card, ListsTheProgramKeysOnlyForSeveralPrograms) {
  auto mentions_tab = [](std::span<const KeyCardLine> lines) {
    for (const KeyCardLine& l : lines)
      if (std::string(l.keys).find("Tab") != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(mentions_tab(key_card(false)));
  EXPECT_TRUE(mentions_tab(key_card(true)));
  // The card for several programs has exactly two lines more, so adding a line to that card alone
  // means changing this number.
  EXPECT_EQ(key_card(true).size(), key_card(false).size() + 2);
}

TEST(SingleProgram, TabAndTheEndsGoNowhereElse) {
  const std::vector<DeckProgram> one = {deck_program("census5", 13)};
  PresenterState s = at(0, 12);
  for (const Input& input : {key("tab"), key("right"), key("tab", true)}) {
    // Called directly because run is tied to the deck of three programs.
    s = step(one, s, input);
    EXPECT_EQ(s.program, 0);
  }
  // Compared after all three keys: Tab must not return to index 0, Right has no page after 12, and
  // Shift+Tab must keep the page.
  EXPECT_EQ(s.page, 12);
}

}  // namespace
