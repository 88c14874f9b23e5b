// A frame of the view of a search: a pure function of the recording and the step, drawn
// with the kit, on the open Screen or headless into a page.
#pragma once
#include "kit/kit.h"
#include "pages/pages.h"
#include "watch/recording.h"

#include <string>
#include <vector>

constexpr int frame_label_points = 20;

// Step `step` (from 0): its search state, what it did in words, the count so far and
// the latest finds, on the cleared Screen.
void draw_frame(const Recording& r, int step, LabelFont font);
// The same, drawn headless, as a page in its few colours; empty if it could not be.
Page frame_page(const Recording& r, int step);
// "gridroutes — step 1 of 4256 — 0 found": where the view is, for its title.
std::string frame_title(const Recording& r, int step);
// The frames of `steps` (from 0) as PNG files in `folder`, made if need be, named
// step-N.png with N from 1 as the title counts, padded to the width of the last: false
// with `error`.
bool write_frames(const Recording& r, const std::vector<int>& steps, const std::string& folder,
                  std::string& error);
std::string frame_file_name(const Recording& r, int step);
