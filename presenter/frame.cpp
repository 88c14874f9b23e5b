// presenter-frame PROGRAM PAGE WIDTHxHEIGHT FILE.png
// One full-screen frame of the presenter without a display: the page as a screen of
// that size shows it just after it was turned to, the caption in the margin, as an RGB
// PNG. For the README's picture and the tests; its caption in the label font
// (kit/font_file.h).
#include "commands/faults.h"
#include "pages/pages.h"
#include "pages/png.h"
#include "presenter/caption.h"
#include "presenter/surfaces.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr Takes frame_takes{.operands = 4, .operand_words = "PROGRAM PAGE WIDTHxHEIGHT FILE.png"};
const CommandForm form{"presenter-frame", "presenter-frame", frame_takes};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "presenter-frame: %s\n", why.c_str());
  std::exit(1);
}

// A whole number from 1 to `most`, all of `text`; 0 otherwise.
int whole_number(const std::string& text, int most) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  const int n = std::stoi(text);
  return n <= most ? n : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Reading reading = read_arguments(frame_takes, std::vector<std::string>(argv + 1, argv + argc));
  refuse_fault(form, reading);
  const std::vector<std::string>& operands = reading.arguments.operands;
  const Program* program = find_program(operands[0]);
  const int page = whole_number(operands[1], 99999);
  if (page == 0) refuse_command_line(form.word, page_number_line("PAGE", operands[1]));
  if (page > program->waits) refuse_command_line(form.word, no_such_page_line(program->name, page));
  const std::string& size = operands[2];
  const std::size_t x = size.find('x');
  const int width = whole_number(size.substr(0, x), 16384);
  const int height = x == std::string::npos ? 0 : whole_number(size.substr(x + 1), 16384);
  if (width == 0 || height == 0)
    refuse_command_line(form.word, "the screen's size is WIDTHxHEIGHT, as 1920x1080; " + usage_line(form));

  ProgramPages shown;
  shown.program = program;
  std::string error;
  if (!render_pages(*program, shown, error) || shown.status != 0)
    fail(std::string("cannot make the pages of ") + program->name + ": " + error);
  PresenterState state;
  state.page = page - 1;
  state.full_screen = true;

  const Page& p = shown.pages[state.page];
  std::vector<std::uint8_t> rgb;
  if (!draw_screen_rgb({p.palette, p.indices}, lay_out_screen(width, height, false, true),
                       caption_items(shown, state, ""), rgb, error) ||
      !write_png(operands[3], rgb.data(), width, height, error))
    fail(error);
  return 0;
}
