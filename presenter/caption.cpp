// The caption's words and its time on the screen.
#include "presenter/caption.h"

#include "presenter/title.h"

namespace {

const char* caption_notice(CaptionMode mode) {
  switch (mode) {
    case CaptionMode::kept_on: return title_words::kept_on;
    case CaptionMode::kept_off: return title_words::kept_off;
    case CaptionMode::after_each_turn: break;
  }
  return title_words::after_each_turn;
}

}  // namespace

std::vector<std::string> caption_items(const ProgramPages& program, const PresenterState& state,
                                       const std::string& notice) {
  return describe_items(program, state, notice, true);
}

int caption_time_left(const PresenterState& state, std::uint32_t pressed_at, std::uint32_t now) {
  // While digits are being typed the caption has no deadline, so -1 here means it stays, whereas
  // the -1 below means its time is over.
  if (state.caption != CaptionMode::after_each_turn || state.typed_digits > 0) return -1;
  // Pressed at 4294967000 and read at 500, this gives 796, leaving 1204 milliseconds.
  const std::uint32_t since = now - pressed_at;  // the clock may wrap: unsigned
  // At exactly 2000 the answer is already -1, so a time left is from 1 to 2000 and never 0.
  return since >= caption_milliseconds ? -1 : static_cast<int>(caption_milliseconds - since);
}

bool caption_shown(const PresenterState& state, std::uint32_t pressed_at, std::uint32_t now) {
  switch (state.caption) {
    case CaptionMode::kept_on: return true;
    case CaptionMode::kept_off: return false;
    case CaptionMode::after_each_turn: break;
  }
  // Typing is tested first because caption_time_left gives -1 then too, which alone would hide the
  // caption.
  return state.typed_digits > 0 || caption_time_left(state, pressed_at, now) > 0;
}

std::string mode_notice(const PresenterState& before, const PresenterState& after) {
  // Should both settings differ, only the change of whole_pixels is told.
  if (before.whole_pixels != after.whole_pixels)
    return after.whole_pixels ? title_words::whole_pixels : title_words::fill_screen;
  if (before.caption == after.caption) return "";
  return caption_notice(after.caption);
}
