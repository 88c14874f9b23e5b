/*
 * Asks a page's program for its words, giving an empty string without a program or such a page.
 */
#include "pages/words.h"

std::string describe_page(const ProgramPages& rendered, std::size_t page) {
  if (rendered.program == nullptr || page >= rendered.pages.size()) return {};
  return std::string(words_of(rendered.program->page_words(static_cast<int>(page))));
}
