// Until each program says what its pages show: its name and the page's place.
#include "pages/words.h"

std::string describe_page(const ProgramPages& rendered, std::size_t page) {
  return std::string(rendered.program->name) + ", page " + std::to_string(page + 1) + " of " +
         std::to_string(rendered.pages.size());
}
