// presenter-frame PROGRAM PAGE WIDTHxHEIGHT FILE.png
// One full-screen frame of the presenter without a display: the page as a screen of
// that size shows it just after it was turned to, the caption in the margin, as an RGB
// PNG. For the README's picture and the tests; run from the folder with times.ttf.
#include "pages/pages.h"
#include "pages/png.h"
#include "presenter/caption.h"
#include "presenter/surfaces.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = "usage: presenter-frame PROGRAM PAGE WIDTHxHEIGHT FILE.png";

[[noreturn]] void fail(const std::string& why, int status = 1) {
  std::fprintf(stderr, "presenter-frame: %s\n", why.c_str());
  std::exit(status);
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
  if (argc != 5) fail(usage, 2);
  const Program* program = find_program(argv[1]);
  if (program == nullptr)
    fail(std::string("unknown program \"") + argv[1] + "\"; the programs are " + program_names(), 2);
  const int page = whole_number(argv[2], program->waits);
  if (page == 0)
    fail(std::string(program->name) + " has pages 1 to " + std::to_string(program->waits) + ", not \"" +
             argv[2] + "\"", 2);
  const std::string size = argv[3];
  const std::size_t x = size.find('x');
  const int width = whole_number(size.substr(0, x), 16384);
  const int height = x == std::string::npos ? 0 : whole_number(size.substr(x + 1), 16384);
  if (width == 0 || height == 0) fail("the screen's size is WIDTHxHEIGHT, as 1920x1080; " + std::string(usage), 2);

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
      !write_png(argv[4], rgb.data(), width, height, error))
    fail(error);
  return 0;
}
