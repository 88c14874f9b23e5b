// What the user did, from SDL 1.2's numbers into the presenter's inputs.
#pragma once
#include "presenter/input.h"

#include <cstdint>

// A key press as the presenter reads it, from SDL's key symbol, modifiers and character:
// named as SDL names the key, with what it types; a keypad key without NumLock named as
// the arrow, Home, End, Page Up or Page Down it is then.
Input read_key(int symbol, int modifiers, std::uint16_t unicode);
// A mouse button pressed: a click or a turn of the wheel; InputKind::nothing for others.
Input read_button(int button);
