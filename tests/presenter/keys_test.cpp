// The table of the presenter's keys against itself and against what tells people about
// the keys: each key on its card line and named there, no key doing two things, and the
// manual's KEYS list and the README's tables of keys saying the card's lines.
#include "presenter/keys.h"
#include "pages/files.h"
#include "tests/support/text.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace {

const std::string source_dir = SOURCE_DIR;

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// `word` in `text` with no letter or digit against either end.
bool says(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !is_word_char(text[at - 1])) && (end == text.size() || !is_word_char(text[end])))
      return true;
  }
  return false;
}

// Each row with the card line it is on: its own, or that of the nearest row above.
std::vector<std::pair<const KeyRow*, const KeyRow*>> rows_on_lines() {
  std::vector<std::pair<const KeyRow*, const KeyRow*>> rows;
  const KeyRow* line = nullptr;
  for (const KeyRow& row : key_rows()) {
    if (row.what != nullptr) line = &row;
    rows.push_back({&row, line});
  }
  return rows;
}

std::vector<std::string> card_words() {
  std::vector<std::string> words;
  for (const KeyRow& row : key_rows())
    if (row.what != nullptr) words.push_back(row.words);
  return words;
}

TEST(KeyTable, EachKeyIsNamedOnItsCardLine) {
  ASSERT_NE(key_rows().front().what, nullptr) << "the first row has no line above to share";
  for (const auto& [row, line] : rows_on_lines())
    for (const Key& key : row->keys)
      if (key.kind != InputKind::nothing) {
        EXPECT_TRUE(says(line->words, key_word(key)))
            << "\"" << line->words << "\" does not name " << key_word(key);
      }
}

// Only the Enter that ends a typed page number shares its key, with the next page; and
// a key may mean one thing to the presenter and another to the view of a search.
TEST(KeyTable, NoKeyDoesTwoThings) {
  const auto same = [](const Key& a, const Key& b) {
    return a.kind == b.kind && std::string(a.name) == b.name && a.shift == b.shift;
  };
  for (const KeyRow& a : key_rows())
    for (const KeyRow& b : key_rows()) {
      if (&a == &b || a.action == Action::typed_page || b.action == Action::typed_page) continue;
      if (!acts_in(a, b.view) && !acts_in(b, a.view)) continue;
      for (const Key& x : a.keys)
        for (const Key& y : b.keys)
          if (x.kind != InputKind::nothing) {
            EXPECT_FALSE(same(x, y)) << key_word(x) << " is in two rows";
          }
    }
}

TEST(KeyTable, WordsAsPeopleSayThem) {
  const struct {
    Key key;
    const char* word;
  } cases[] = {
      {{InputKind::key, "page down"}, "Page Down"},
      {{InputKind::key, "n"}, "N"},
      {{InputKind::key, "?"}, "?"},
      {{InputKind::key, "tab", true}, "Shift+Tab"},
      {{InputKind::key, "return", false, "Enter"}, "Enter"},
      {{InputKind::left_click, "", false, "left click"}, "left click"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_word(c.key), c.word);
}

// A tag line of the man page as it reads: ".BR F \" or \" F11" is "F or F11".
std::string roff_text(const std::string& line) {
  if (line.empty() || line[0] != '.') return line;
  const std::size_t space = line.find(' ');
  const std::string macro = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
  std::vector<std::string> arguments;
  for (std::size_t at = space; at != std::string::npos && at < line.size();) {
    if (line[at] == ' ') {
      ++at;
    } else if (line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      arguments.push_back(line.substr(at + 1, close - at - 1));
      at = close == std::string::npos ? close : close + 1;
    } else {
      const std::size_t end = line.find(' ', at);
      arguments.push_back(line.substr(at, end - at));
      at = end;
    }
  }
  std::string text;
  for (const std::string& a : arguments) text += (macro.size() == 1 && !text.empty() ? " " : "") + a;
  return text;
}

// The tag of each entry of the man page's KEYS section.
std::vector<std::string> man_key_tags() {
  std::vector<std::string> tags;
  bool keys = false, tag_next = false;
  for (const std::string& line : lines_of(read_file(source_dir + "/packaging/graphsheets.1.in"))) {
    if (line.starts_with(".SH")) keys = line == ".SH KEYS";
    if (!keys) continue;
    if (tag_next) tags.push_back(roff_text(line));
    tag_next = line == ".TP";
  }
  return tags;
}

TEST(KeyTable, TheManualListsTheCardsLines) {
  EXPECT_EQ(man_key_tags(), card_words());
}

// The README's key table of each view, row for row the view's key card: the action and
// its keys, as the card says them.
TEST(KeyTable, TheReadmesTablesAreTheCards) {
  const std::string readme = read_file(source_dir + "/README.md");
  const struct {
    const char* section;
    std::span<const KeyCardLine> card;
  } views[] = {{"Presenting to a class", key_card(true)}, {"Watching the search", watch_key_card()}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.section);
    std::vector<std::vector<std::string>> card;
    for (const KeyCardLine& line : v.card) card.push_back({line.action, line.keys});
    EXPECT_EQ(table_rows(markdown_section(readme, v.section), "| action | keys |"), card)
        << "README.md's table of keys in " << v.section << " is not the key card";
  }
}

}  // namespace
