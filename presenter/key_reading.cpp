// SDL 1.2's key and button numbers as the presenter's inputs.
#include "presenter/key_reading.h"

#include <SDL.h>

#include <array>

namespace {

char character_of(int symbol, int modifiers, std::uint16_t unicode) {
  if (unicode > 32 && unicode < 127) {
    const char c = static_cast<char>(unicode);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (symbol >= SDLK_a && symbol <= SDLK_z) return static_cast<char>('a' + (symbol - SDLK_a));
  if (symbol >= SDLK_0 && symbol <= SDLK_9) return static_cast<char>('0' + (symbol - SDLK_0));
  if (symbol >= SDLK_KP0 && symbol <= SDLK_KP9) return static_cast<char>('0' + (symbol - SDLK_KP0));
  if (symbol == SDLK_QUESTION || (symbol == SDLK_SLASH && (modifiers & KMOD_SHIFT) != 0)) return '?';
  return 0;
}

bool is_modifier(int symbol) {
  switch (symbol) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT:
    case SDLK_RALT: case SDLK_LMETA: case SDLK_RMETA: case SDLK_LSUPER: case SDLK_RSUPER:
    case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCK: case SDLK_SCROLLOCK: case SDLK_COMPOSE:
      return true;
    default: return false;
  }
}

// The keys printed under the keypad's digits, from [0] to [9] (5 is Clear on some).
constexpr std::array<SDLKey, 10> keypad_moves = {SDLK_INSERT, SDLK_END,   SDLK_DOWN, SDLK_PAGEDOWN,
                                                 SDLK_LEFT,   SDLK_CLEAR, SDLK_RIGHT, SDLK_HOME,
                                                 SDLK_UP,     SDLK_PAGEUP};

// Whether a keypad key types its digit: by what it types, where SDL says; where it types
// nothing, by NumLock, which Shift turns round as X does.
bool keypad_types(int modifiers, std::uint16_t unicode) {
  if (unicode != 0) return (unicode >= '0' && unicode <= '9') || unicode == '.' || unicode == ',';
  return ((modifiers & KMOD_NUM) != 0) != ((modifiers & KMOD_SHIFT) != 0);
}

// SDL 1.2 gives a keypad key the symbol of its digit whatever NumLock says: without
// NumLock it is the arrow, Home, End, Page Up or Page Down printed under it, and is read
// as that key, so that it moves as they do.
int key_meant(int symbol, int modifiers, std::uint16_t unicode) {
  const bool keypad = (symbol >= SDLK_KP0 && symbol <= SDLK_KP9) || symbol == SDLK_KP_PERIOD;
  if (!keypad || keypad_types(modifiers, unicode)) return symbol;
  return symbol == SDLK_KP_PERIOD ? SDLK_DELETE : keypad_moves[symbol - SDLK_KP0];
}

}  // namespace

Input read_key(int typed_symbol, int modifiers, std::uint16_t unicode) {
  const int symbol = key_meant(typed_symbol, modifiers, unicode);
  Input input;
  input.kind = InputKind::key;
  input.name = SDL_GetKeyName(static_cast<SDLKey>(symbol));
  input.modifier = is_modifier(symbol);
  if (!input.modifier) input.character = character_of(symbol, modifiers, unicode);
  input.shift = (modifiers & KMOD_SHIFT) != 0;
  input.control = (modifiers & KMOD_CTRL) != 0;
  input.shortcut = (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_META)) != 0;
  return input;
}

Input read_button(int button) {
  Input input;
  switch (button) {
    case SDL_BUTTON_LEFT: input.kind = InputKind::left_click; break;
    case SDL_BUTTON_RIGHT: input.kind = InputKind::right_click; break;
    case SDL_BUTTON_WHEELUP: input.kind = InputKind::wheel_up; break;
    case SDL_BUTTON_WHEELDOWN: input.kind = InputKind::wheel_down; break;
    default: break;
  }
  return input;
}
