// The grammar of the pages' words, shared by the program folders.
#include "programs/page_words.h"

#include <cstdarg>
#include <cstdio>

// Builds a page's line piece by piece in one fixed buffer. The share, how-many and count functions
// choose a wording and pass it to append_words, which alone writes the text and moves the length
// on. The view from words_of points into the PageWords itself, so it must not outlive it.
std::string_view words_of(const PageWords& words) { return {words.text.data(), words.length}; }

// The room includes the closing 0, so the length stops at 255: at length 250 the room is 6, and a
// 10-character piece leaves 5 characters.
void append_words(PageWords& words, const char* format, ...) {
  const std::size_t room = words.text.size() - words.length;
  std::va_list arguments;
  va_start(arguments, format);
  const int wanted = std::vsnprintf(words.text.data() + words.length, room, format, arguments);
  va_end(arguments);
  if (wanted < 0) {
    // A failed call may have written part of its piece; ending the text at the old length drops
    // it.
    words.text[words.length] = '\0';
    return;
  }
  const std::size_t written = static_cast<std::size_t>(wanted);
  // vsnprintf returns the length the whole piece needed, even when it was cut.
  words.length += written < room ? written : room - 1;
}

std::array<char, 16> group_digits(int n) {
  // Digits from the right, a comma before every fourth; then turned round.
  std::array<char, 16> reversed{};
  std::size_t at = 0;
  // Widened before negating, as the lowest int has no positive counterpart in int.
  long long rest = n < 0 ? -static_cast<long long>(n) : n;
  int digits = 0;
  // The body runs once even for 0, giving "0"; 4256 builds "652,4".
  do {
    if (digits > 0 && digits % 3 == 0) reversed[at++] = ',';
    reversed[at++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
    ++digits;
  } while (rest > 0);
  if (n < 0) reversed[at++] = '-';
  std::array<char, 16> grouped{};
  for (std::size_t i = 0; i < at; ++i) grouped[i] = reversed[at - 1 - i];
  return grouped;
}

// The order of tests matters: 1 to 1 of 1 also fits the "all" and single-item cases.
void append_share(PageWords& words, const Noun& noun, int first, int last, int total) {
  if (first > last) {
    append_words(words, "none of the %s %s", group_digits(total).data(), noun.set);
  } else if (total == 1) {
    append_words(words, "the only one of the %s", noun.set);
  } else if (first == 1 && last == total) {
    append_words(words, "all %s %s", group_digits(total).data(), noun.set);
  } else if (first == last) {
    append_words(words, "%s %s of the %s %s", noun.one, group_digits(first).data(),
                 group_digits(total).data(), noun.set);
  } else {
    append_words(words, "%s %s to %s of the %s %s", noun.many, group_digits(first).data(),
                 group_digits(last).data(), group_digits(total).data(), noun.set);
  }
}

// The negative wordings leave out `shown`, as nothing is drawn apart.
void append_how_many(PageWords& words, int with_quality, int of, const char* quality,
                     const char* shown) {
  if (of == 1) {
    if (with_quality == 1)
      append_words(words, ", %s%s", quality, shown);
    else
      append_words(words, ", not %s", quality);
  } else if (with_quality == 0) {
    append_words(words, ", none of them %s", quality);
  } else if (with_quality == of) {
    append_words(words, ", %s of them %s%s", of == 2 ? "both" : "all", quality, shown);
  } else {
    append_words(words, ", %s of them %s%s", group_digits(with_quality).data(), quality, shown);
  }
}

void append_count(PageWords& words, int n, const char* one, const char* many) {
  append_words(words, "%s %s", group_digits(n).data(), n == 1 ? one : many);
}
