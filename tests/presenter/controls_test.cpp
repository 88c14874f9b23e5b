// The controls the presenter's window, the view of a search and the browser's page share,
// against one table of key sequences in the browser's names for the keys: what the
// presenter's step makes of each is tests/web/key_cases.json, which the browser's page
// is held to as well (tests/web/keys_test.py); the file is written anew into the run
// folder when it is not the step's.
#include "presenter/keys.h"
#include "presenter/navigation.h"
#include "presenter/title.h"
#include "programs/registry.h"
#include "tests/presenter/state_at.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Sequence {
  const char* deck;  // "all": export all; or the one program exported
  std::vector<std::string> keys;
};

// From the first page; "Tab*NAME" is Tab once for each program before NAME in the
// registry, so that a case reaches its program by name wherever its line stands. The card, a typed number, Enter and the Escape ladder, as the
// window and the browser both take them; Q and the Escape that quits the window leave
// a browser's page as it was, where a page cannot close its tab.
const Sequence sequences[] = {
    {"all", {}},
    {"all", {"ArrowRight"}},
    {"all", {"ArrowRight", "ArrowRight"}},
    {"all", {"ArrowRight", "ArrowRight", "ArrowLeft"}},
    {"all", {"ArrowLeft"}},
    {"all", {"Tab*census5", "End"}},
    {"all", {"Tab*census5", "End", "Home"}},
    {"all", {"Tab*census5", "1", "2", "Enter"}},
    {"all", {"Tab*census5", "Shift+Tab"}},
    {"all", {"Tab*gridroutes", "5", "Enter"}},
    {"all", {"Tab*allroutes", "Shift+Tab", "End", "ArrowRight"}},
    {"all", {"Tab*treepath", "ArrowRight"}},
    {"all", {"Tab*counts", "ArrowRight", "ArrowRight", "ArrowRight"}},  // the last page stays
    {"all", {"Tab", " ", "PageDown"}},
    {"all", {"9", "Enter"}},
    {"all", {"9", "Enter", "ArrowRight"}},
    {"all", {"Tab*census5", "1"}},
    {"all", {"Tab*census5", "1", "Escape", "Enter"}},  // the number dropped
    {"all", {"1", "Escape", "Escape"}},
    {"all", {"Escape"}},
    {"all", {"q"}},
    {"all", {"h"}},
    {"all", {"h", "ArrowRight"}},  // the key takes the card away
    {"all", {"?", "ArrowRight", "ArrowRight"}},
    {"all", {"h", "q"}},
    {"all", {"h", "Escape", "ArrowRight"}},
    {"all", {"h", "5", "Enter"}},
    {"all", {"h", "x", "h", "Tab"}},
    {"census5", {}},
    {"census5", {"End", "ArrowRight"}},
    {"census5", {"Tab", "ArrowRight"}},
    {"census5", {"Shift+Tab", "1", "1", "Enter", "ArrowLeft"}},
    {"census5", {"1", "4", "Enter"}},
};

std::string json_string(const std::string& text) {
  std::string json = "\"";
  for (const char c : text) json += c == '"' || c == '\\' ? std::string{'\\', c} : std::string{c};
  return json + "\"";
}

// The keys a case's key stands for: "Tab*NAME" Tab to the program NAME, else the key.
std::vector<std::string> keys_of(const std::string& key) {
  if (!key.starts_with("Tab*")) return {key};
  const Program* program = find_program(key.substr(4));
  EXPECT_NE(program, nullptr) << key;
  const std::size_t before = program == nullptr ? 0 : program - all_programs().data();
  return std::vector<std::string>(before, "Tab");
}

std::string flag(bool b) { return b ? "true" : "false"; }

std::string key_case(const Sequence& sequence) {
  const std::vector<DeckProgram> deck = deck_of(sequence.deck);
  PresenterState s;
  std::string keys;
  for (const std::string& key : sequence.keys) {
    for (const std::string& pressed : keys_of(key)) s = step(deck, s, input_of(pressed));
    keys += (keys.empty() ? "" : ",") + json_string(key);
  }
  const ProgramPages& shown = deck[s.program].rendered;
  return "{\"deck\":" + json_string(sequence.deck) + ",\"keys\":[" + keys + "],\"shown\":" +
         json_string(std::string(shown.program->name) + "/" + std::to_string(s.page + 1)) +
         ",\"card\":" + flag(s.card) + ",\"quit\":" + flag(s.quit) +
         ",\"title\":" + json_string(describe_state(shown, s)) + "}";
}

TEST(KeyCases, TheTableIsThePresentersStep) {
  std::string table = "[\n";
  for (const Sequence& sequence : sequences)
    table += std::string(table.size() > 2 ? ",\n" : "") + key_case(sequence);
  table += "\n]\n";
  EXPECT_TRUE(holds_table(std::string(SOURCE_DIR) + "/tests/web/key_cases.json", table))
      << "what the presenter's step makes of the keys";
}

}  // namespace
