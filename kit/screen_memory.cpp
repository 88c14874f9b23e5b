// A test hook: the Screen over memory the caller owns and pads.
#include "kit/backend.h"
#include "kit/harness.h"

void draw_into_memory(std::uint32_t* pixels, int pitch_bytes) {
  use_screen_memory(pixels, pitch_bytes);
}
