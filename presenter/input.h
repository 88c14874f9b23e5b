// What passes between the presenter's window and the rest of it: what the user did, and
// the lines of the key card the window draws.
#pragma once
#include <string>

// resized: the window manager gave the window another size (or full screen), already
// drawn at it.
enum class InputKind { nothing, key, left_click, right_click, wheel_up, wheel_down, close, exposed,
                       resized };

struct Input {
  InputKind kind = InputKind::nothing;
  std::string name;        // InputKind::key: SDL's name for the key ("page down", "f11", "[3]")
  char character = 0;      // what the key types, if anything: a letter (lower case), digit or '?'
  bool modifier = false;   // Shift, Ctrl, Alt, Super and the like, on their own
  bool shift = false;
  bool control = false;
  bool shortcut = false;   // Ctrl, Alt or Meta held: not a key of the presenter's
};

// What a user does with keyboard or mouse, as against the window's own events.
inline bool is_gesture(const Input& input) {
  switch (input.kind) {
    case InputKind::key: case InputKind::left_click: case InputKind::right_click:
    case InputKind::wheel_up: case InputKind::wheel_down:
      return true;
    default:
      return false;
  }
}

// One line of the key card: what, and the keys that do it.
struct KeyCardLine {
  const char* action;
  const char* keys;
};
