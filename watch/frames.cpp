// Frames drawn from the recorded state of a step alone.
#include "watch/frames.h"

#include "kit/harness.h"
#include "pages/export.h"
#include "pages/png.h"
#include "pages/shown_path.h"
#include "presenter/title.h"
#include "watch/watchers.h"

#include <algorithm>
#include <array>

namespace {

// Draws one step of a recorded search and turns such frames into pages and PNG files. draw_frame
// paints on whichever Screen is open; frame_page has it run headless, with draw_requested_frame as
// the program and capture_frame as the hook that copies the pixels out. Neither of those takes
// arguments, so the request and the result travel through the file-level pointers here, and one
// frame_page call has to finish before the next begins. write_frames calls frame_page once for
// each step it is given and stops at the first fault.
constexpr int words_x = 20, words_y = 528, count_y = 560;

// The frame a headless run draws: run_into_sink takes a plain function.
const Recording* requested = nullptr;
int requested_step = 0;
Page* captured = nullptr;

int draw_requested_frame() {
  open_screen(requested->program->name, ScreenText::labels);
  const LabelFont font = open_label_font(frame_label_points);
  draw_frame(*requested, requested_step, font);
  flip_screen();
  advance_wait();
  close_label_font(font);
  close_screen(ScreenText::labels);
  return 0;
}

void capture_frame() {
  // One index for each pixel, sized before the read because the reader is handed only a bare
  // pointer.
  captured->indices.resize(static_cast<std::size_t>(page_width) * page_height);
  std::array<std::uint32_t, 256> palette;
  const int colours = read_screen_indices(captured->indices.data(), palette.data());
  // A negative count leaves the page empty, which write_frames takes as the sign that the frame
  // could not be made.
  if (colours < 0) {
    *captured = {};
    return;
  }
  captured->palette.assign(palette.begin(), palette.begin() + colours);
}

// Steps are held from 0 and shown from 1, so step 0 of 40 reads "step 1 of 40".
std::string count_words(const Recording& r, int step) {
  const Watcher& w = *r.watcher;
  const int found = r.steps[step].found;
  return "step " + std::to_string(step + 1) + " of " + std::to_string(r.steps.size()) + ": " +
         std::to_string(found) + " " + (found == 1 ? w.find : w.finds) + " found";
}

}  // namespace

void draw_frame(const Recording& r, int step, LabelFont font) {
  const Watcher& w = *r.watcher;
  clear_screen(map_colour(255, 255, 255));
  w.draw_state(r, step, font);
  const int found = w.column.slots > 0 ? r.steps[step].found : 0;
  // Only the latest finds fit. With 12 slots and 15 found, finds 3 to 14 are drawn in slots 0 to
  // 11, and each new find shifts the rest along by one slot.
  const int first = std::max(0, found - w.column.slots);
  for (int k = first; k < found; ++k) {
    const int slot = k - first;
    // Slots fill row by row: with 4 across, slot 6 lands in column 2 of row 1.
    w.draw_find(r, k, w.column.x + w.column.step_x * (slot % w.column.across),
                w.column.y + w.column.step_y * (slot / w.column.across));
  }
  draw_label(font, describe_step(r, step).c_str(), words_x, words_y);
  draw_label(font, count_words(r, step).c_str(), words_x, count_y);
}

Page frame_page(const Recording& r, int step) {
  Page page;
  requested = &r;
  requested_step = step;
  captured = &page;
  run_into_sink(draw_requested_frame, {.on_page = capture_frame, .on_open = {}});
  // The pointers refer to the caller's recording and to a local page, so neither may outlive this
  // call.
  requested = nullptr;
  captured = nullptr;
  return page;
}

std::string frame_title(const Recording& r, int step) {
  const std::string items[] = {r.program->name,
                               "step " + std::to_string(step + 1) + " of " + std::to_string(r.steps.size()),
                               std::to_string(r.steps[step].found) + " found"};
  return join_title(items);
}

std::string frame_file_name(const Recording& r, int step) {
  const std::string last = std::to_string(r.steps.size());
  std::string number = std::to_string(step + 1);
  // With 4256 steps, step 6 becomes step-0007.png, so the names sort in step order. The step must
  // lie within the recording, or the number could be longer than the last one and the subtraction
  // would wrap.
  number.insert(0, last.size() - number.size(), '0');
  return "step-" + number + ".png";
}

// The folder made as an export makes its own, and each frame written as an export
// writes a page: a fault names the file, or the link to nowhere, and why.
bool write_frames(const Recording& r, const std::vector<int>& steps, const std::string& folder,
                  std::string& error) {
  if (!make_export_folder(folder, error)) return false;
  for (const int step : steps) {
    const Page page = frame_page(r, step);
    const std::string path = folder + "/" + frame_file_name(r, step);
    // Set beforehand for the empty page, where the test below never reaches the writer that could
    // give its own reason.
    std::string why = "the frame has more than 256 colours";
    if (page.indices.empty() || !write_page_png(path, page, why)) {
      error = "cannot write " + shown_path(path) + ": " + why;
      return false;
    }
  }
  return true;
}
