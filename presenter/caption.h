// The caption full screen shows in the margin beside or below the page: what it says,
// and when it is on the screen, as pure functions of the state and the time given.
#pragma once
#include "presenter/navigation.h"

#include <cstdint>
#include <string>
#include <vector>

// How long the caption stays after a press, in milliseconds.
constexpr std::uint32_t caption_milliseconds = 2000;

// The program, "page k of n", on the last page the report (and on a held page why it is
// the same), the page number being typed or refused, and `notice`; one item each.
std::vector<std::string> caption_items(const ProgramPages& program, const PresenterState& state,
                                       const std::string& notice);
// Whether the caption is on the screen at `now`, the last press having come at
// `pressed_at` (both in milliseconds of one clock): for a while after each press and
// while a page number is being typed, unless I keeps it on or off.
bool caption_shown(const PresenterState& state, std::uint32_t pressed_at, std::uint32_t now);
// The milliseconds from `now` until the caption goes by itself; -1 when it will not.
int caption_time_left(const PresenterState& state, std::uint32_t pressed_at, std::uint32_t now);
// What a press of Z or I changed, in words, for the title and the caption; "" for any
// other press.
std::string mode_notice(const PresenterState& before, const PresenterState& after);
