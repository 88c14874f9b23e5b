// present.html without a browser: the deck its data block holds against the rendered
// pages (read back by Python's own JSON reader), the policy's hashes against the inline
// bytes, the same bytes from the same run, the folder's record, the command line's rows
// for a single file, a failed write, and the table of screens the script lays out as
// the window's full screen does.
#include "pages/files.h"
#include "pages/pages.h"
#include "pages/present_html.h"
#include "pages/words.h"
#include "presenter/caption.h"
#include "presenter/full_screen.h"
#include "presenter/keys.h"
#include "presenter/title.h"
#include "programs/registry.h"
#include "tests/support/exports.h"
#include "tests/support/process.h"
#include "tests/support/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string export_pages = std::string(BIN_DIR) + "/export-pages";

// The data block in lines, by Python's JSON reader: a page per line ("page", program,
// number, image, title, words, caption items joined by \x1f), each program's refusal,
// the typed number's words, each row of keys and each line of the key card.
constexpr const char* read_deck = R"(
import json, sys
text = open(sys.argv[1], encoding="utf-8").read()
start = text.index('<script type="application/json" id="deck">')
start = text.index(">", start) + 1
deck = json.loads(text[start:text.index("</script>", start)])
lines = []
for p in deck["programs"]:
    for i, image in enumerate(p["pages"]):
        lines.append(["page", p["name"], str(i + 1), image, p["titles"][i], p["words"][i],
                      "\x1f".join(p["captions"][i])])
    lines.append(["refusal", p["name"]] + p["refusal"])
lines.append(["typed"] + deck["typed"])
for row in deck["keys"]:
    lines.append(["keys", row["action"]] + [k + ("+shift" if s else "") for k, s in row["keys"]]
                 + row["pointer"])
for what, words in deck["card"]:
    lines.append(["card", what, words])
sys.stdout.write("".join("\t".join(line) + "\n" for line in lines))
)";

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find(at, from)) != std::string::npos; from = end + 1)
    parts.push_back(text.substr(from, end - from));
  parts.push_back(text.substr(from));
  return parts;
}

// The document's data, line by line, each line split at its tabs.
std::vector<std::vector<std::string>> deck_lines(const fs::path& document) {
  const CommandResult r = run_command({"python3", "-c", read_deck, document.string()});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::vector<std::string>> lines;
  for (const std::string& line : split(r.out, '\n'))
    if (!line.empty()) lines.push_back(split(line, '\t'));
  return lines;
}

std::vector<std::vector<std::string>> lines_of_kind(const std::vector<std::vector<std::string>>& lines,
                                                     const std::string& kind) {
  std::vector<std::vector<std::string>> found;
  for (const auto& line : lines)
    if (line.front() == kind) found.push_back(line);
  return found;
}

std::string page_name(std::size_t page) {
  char name[32];
  std::snprintf(name, sizeof name, "page-%02zu.png", page);
  return name;
}

// What the document should say of each page: its title, its words and its caption as
// the presenter's own functions make them, the caption led by the page's words.
struct PageSaid {
  std::string title, words, caption;
};

PageSaid page_said(const ProgramPages& p, std::size_t page) {
  PresenterState state;
  state.page = static_cast<int>(page);
  // A held page's words say it is held: the caption does not say it again.
  std::vector<std::string> items = describe_items(p, state, "", false);
  items.front() = describe_page(p, page);
  std::string caption;
  for (const std::string& item : items) caption += (caption.empty() ? "" : "\x1f") + item;
  return {describe_state(p, state), describe_page(p, page), caption};
}

const std::vector<ProgramPages>& rendered_programs() {
  static const std::vector<ProgramPages> programs = [] {
    std::vector<ProgramPages> all;
    std::string error;
    EXPECT_TRUE(render_all_programs(all, error)) << error;
    return all;
  }();
  return programs;
}

const ProgramPages& rendered(const std::string& name) {
  for (const ProgramPages& p : rendered_programs())
    if (p.program->name == name) return p;
  ADD_FAILURE() << "no program " << name;
  return rendered_programs().front();
}

// The part of `text` between the first `open` and the `close` after it.
std::string between(const std::string& text, const std::string& open, const std::string& close) {
  const std::size_t start = text.find(open);
  if (start == std::string::npos) return "";
  const std::size_t from = start + open.size();
  return text.substr(from, text.find(close, from) - from);
}

class PresentHtml : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  const fs::path dir = scratch.path();

  void export_to(const std::vector<std::string>& words) {
    std::vector<std::string> argv = {export_pages};
    argv.insert(argv.end(), words.begin(), words.end());
    const CommandResult r = run_command(argv, {.folder = RUN_DIR});
    ASSERT_EQ(r.status, 0) << r.err;
  }
};

// Every page of every program, in order, in each of the document's three forms: the
// images beside it are the export's files, the images inside it the same bytes.
TEST_F(PresentHtml, TheDataBlockHoldsEveryRenderedPage) {
  const fs::path png = shared_export(export_pages, "png");
  export_to({"all", (dir / "lesson.html").string()});
  export_to({"census5", (dir / "one").string()});
  const struct {
    const char* what;
    fs::path document;
    std::vector<std::string> programs;
    std::string image_prefix;  // before page-NN.png; "data:" for the images inside
  } cases[] = {
      {"beside index.html", png / "present.html", {}, "PROGRAM/"},
      {"in one program's folder", dir / "one" / "present.html", {"census5"}, ""},
      {"one file alone", dir / "lesson.html", {}, "data:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lines = deck_lines(c.document);
    std::vector<std::string> names = c.programs;
    if (names.empty())
      for (const ProgramPages& p : rendered_programs()) names.push_back(p.program->name);
    std::vector<std::vector<std::string>> wanted;
    for (const std::string& name : names) {
      const ProgramPages& p = rendered(name);
      for (std::size_t page = 0; page < p.pages.size(); ++page) {
        const PageSaid said = page_said(p, page);
        std::string image = c.image_prefix == "PROGRAM/" ? name + "/" + page_name(page + 1)
                                                         : page_name(page + 1);
        wanted.push_back({"page", name, std::to_string(page + 1), image, said.title, said.words,
                          said.caption});
      }
    }
    std::vector<std::vector<std::string>> pages = lines_of_kind(lines, "page");
    ASSERT_EQ(pages.size(), wanted.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (c.image_prefix == "data:") {
        // Decoded by the system's own base64, the export's PNG file byte for byte.
        const std::string prefix = "data:image/png;base64,";
        ASSERT_EQ(pages[i][3].rfind(prefix, 0), 0u) << pages[i][3].substr(0, 40);
        std::string error;
        ASSERT_TRUE(write_text_file((dir / "page.b64").string(), pages[i][3].substr(prefix.size()),
                                    error)) << error;
        const CommandResult decoded = run_command({"base64", "-d", (dir / "page.b64").string()});
        EXPECT_EQ(decoded.status, 0) << decoded.err;
        EXPECT_TRUE(decoded.out == read_file((png / pages[i][1] / wanted[i][3]).string()))
            << pages[i][1] << " " << wanted[i][3] << " is not the export's own PNG file";
        pages[i][3] = wanted[i][3];
      } else {
        const fs::path beside = c.document.parent_path() / pages[i][3];
        EXPECT_TRUE(fs::is_regular_file(beside)) << beside;
      }
      EXPECT_EQ(pages[i], wanted[i]);
    }
    // A page it has not, and a number being typed, in the title's own words.
    PresenterState refused, typing;
    refused.refused = 99;
    typing.typed = 12, typing.typed_digits = 1;
    for (const auto& line : lines_of_kind(lines, "refusal")) {
      ASSERT_EQ(line.size(), 4u);
      const ProgramPages& program = rendered(line[1]);
      EXPECT_EQ(describe_state(program, refused),
                describe_state(program, {}) + " \u2014 " + line[2] + "99" + line[3]);
    }
    const auto typed = lines_of_kind(lines, "typed");
    ASSERT_EQ(typed.size(), 1u);
    ASSERT_EQ(typed[0].size(), 3u);
    const ProgramPages& first = rendered(names.front());
    EXPECT_EQ(describe_state(first, typing), describe_state(first, {}) + " \u2014 " + typed[0][1] +
                                                 "12" + typed[0][2]);
  }
}

// SDL's names for the presenter's keys as a browser's KeyboardEvent.key gives them.
TEST_F(PresentHtml, KeysAreTheTablesInTheBrowsersNames) {
  const struct {
    const char* sdl;
    const char* dom;
  } names[] = {{"right", "ArrowRight"}, {"left", "ArrowLeft"}, {"up", "ArrowUp"},
               {"down", "ArrowDown"},   {"page down", "PageDown"}, {"page up", "PageUp"},
               {"space", " "},          {"return", "Enter"},     {"enter", "Enter"},
               {"backspace", "Backspace"}, {"home", "Home"},     {"end", "End"},
               {"tab", "Tab"},          {"escape", "Escape"},    {"f11", "F11"},
               {"n", "n"},              {"?", "?"},              {"7", "7"},
               {"[+]", ""},             {"print screen", ""}};
  for (const auto& n : names) EXPECT_EQ(dom_key({InputKind::key, n.sdl}), n.dom) << n.sdl;
  EXPECT_EQ(dom_key({InputKind::left_click, ""}), "");

  // Every key of every row acting on the pages has a browser name, but the rows a
  // browser has no use for: Quit alone.
  std::set<std::string> left_out;
  for (const KeyRow& row : key_rows()) {
    if (!acts_in(row, View::presenter)) continue;
    if (browser_action(row.action) == nullptr) {
      left_out.insert(row.what != nullptr ? row.what : "?");
      continue;
    }
    for (const Key& key : row.keys)
      if (key.kind == InputKind::key) {
        EXPECT_NE(dom_key(key), "") << key.name;
      }
  }
  EXPECT_EQ(left_out, std::set<std::string>{"Quit"});

  // In the document: the rows as [action, keys…, mouse…], and the key card's lines, each
  // the table's own words; the programs' keys only in a deck of several.
  export_to({"all", (dir / "all.html").string()});
  export_to({"census3", (dir / "one.html").string()});
  const auto all = deck_lines(dir / "all.html");
  const std::vector<std::vector<std::string>> rows = lines_of_kind(all, "keys");
  const std::map<std::string, std::vector<std::string>> wanted = {
      {"next", {"ArrowRight", "ArrowDown", " ", "Enter", "Enter", "PageDown", "n", "click", "wheeldown"}},
      {"previous", {"ArrowLeft", "ArrowUp", "Backspace", "PageUp", "p", "contextmenu", "wheelup"}},
      {"next_program", {"Tab"}},
      {"previous_program", {"Tab+shift"}},
      {"toggle_full_screen", {"f", "F11"}},
      {"card", {"h", "?"}},
      {"escape", {"Escape"}},
  };
  std::set<std::string> actions;
  for (const auto& row : rows) {
    actions.insert(row[1]);
    if (wanted.count(row[1])) {
      EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.end()), wanted.at(row[1])) << row[1];
    }
    for (std::size_t i = 2; i < row.size(); ++i) EXPECT_NE(row[i], "q") << "Quit in the browser";
  }
  EXPECT_EQ(actions, (std::set<std::string>{"next", "previous", "first", "last", "digit",
                                            "typed_page", "next_program", "previous_program",
                                            "toggle_full_screen", "toggle_whole_pixels",
                                            "toggle_caption", "card", "escape"}));
  const std::vector<std::pair<std::vector<std::vector<std::string>>, bool>> documents = {
      {all, true}, {deck_lines(dir / "one.html"), false}};
  for (const auto& [document, several] : documents) {
    std::vector<std::vector<std::string>> card;
    for (const KeyCardLine& line : key_card(several))
      if (std::string(line.action) != "Quit") card.push_back({"card", line.action, line.keys});
    EXPECT_EQ(lines_of_kind(document, "card"), card) << (several ? "several" : "one");
  }
}

// The policy admits the inline script and style by their SHA-256 (Python's hashlib), which
// are the source files' bytes, and nothing else but images from beside it or inside it.
TEST_F(PresentHtml, ThePolicyNamesTheInlineScriptAndStyleByTheirHashes) {
  const std::string html = read_file((shared_export(export_pages, "png") + "/present.html"));
  ASSERT_FALSE(html.empty());
  const std::string policy =
      between(html, "<meta http-equiv=\"Content-Security-Policy\" content=\"", "\"");
  const std::string script = between(html, "<script>", "</script>");
  const std::string style = between(html, "<style>", "</style>");
  EXPECT_EQ(script, read_file(std::string(SOURCE_DIR) + "/pages/web/present.js"));
  EXPECT_EQ(style, read_file(std::string(SOURCE_DIR) + "/pages/web/present.css"));
  EXPECT_EQ(script, present_script());
  EXPECT_EQ(style, present_style());
  std::string hashes[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path file = dir / (i == 0 ? "script" : "style");
    std::string error;
    ASSERT_TRUE(write_text_file(file.string(), i == 0 ? script : style, error)) << error;
    const CommandResult r = run_command(
        {"python3", "-c",
         "import base64, hashlib, sys\n"
         "print(base64.b64encode(hashlib.sha256(open(sys.argv[1], 'rb').read()).digest()).decode(), end='')",
         file.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    hashes[i] = r.out;
  }
  EXPECT_EQ(policy, "default-src 'none'; script-src 'sha256-" + hashes[0] + "'; style-src 'sha256-" +
                        hashes[1] + "'; img-src 'self' data:");
  EXPECT_EQ(policy, content_security_policy());
  // One script of its own, no style attribute, nothing fetched from elsewhere.
  for (const char* banned : {"<script src", " style=\"", "<link rel=\"stylesheet", "http://", "https://"})
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  EXPECT_NE(html.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos)
      << "without an icon of its own a browser asks the server for one";
}

// Without script, one line saying so, with the pages that need none.
TEST_F(PresentHtml, WithoutScriptItSaysSoAndLinksThePages) {
  export_to({"census3", (dir / "one").string()});
  export_to({"all", (dir / "lesson.html").string()});
  const struct {
    const char* what;
    fs::path document;
    const char* link;  // "" for none
  } cases[] = {
      {"beside index.html", fs::path(shared_export(export_pages, "png")) / "present.html", "index.html"},
      {"in one program's folder", dir / "one" / "present.html", "page-01.png"},
      {"one file alone", dir / "lesson.html", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = between(read_file(c.document.string()), "<noscript>", "</noscript>");
    EXPECT_EQ(line.rfind("<p>The presenter needs script.", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    const std::string href = between(line, "href=\"", "\"");
    EXPECT_EQ(href, c.link);
    if (!href.empty()) {
      EXPECT_TRUE(fs::is_regular_file(c.document.parent_path() / href));
    }
  }
}

// The same run writes the same bytes, in a folder and as one file.
TEST_F(PresentHtml, SameRunSameBytes) {
  for (const std::string target : {"a", "b"}) {
    export_to({"all", (dir / target).string()});
    export_to({"all", (dir / (target + ".html")).string()});
    export_to({"gridroutes", (dir / (target + "-one")).string()});
  }
  for (const std::string file : {"a/present.html", "a.html", "a-one/present.html"}) {
    std::string other = file;
    other[0] = 'b';
    const std::string bytes = read_file((dir / file).string());
    EXPECT_FALSE(bytes.empty()) << file;
    EXPECT_TRUE(bytes == read_file((dir / other).string())) << file << " differs from " << other;
  }
}

// The single file's row of the command line (its suffix in any case, FILE.HTML here; the
// suffixes are TargetKinds' table): the report passed through for one program, its usage
// and refusals as the handout's are said.
TEST_F(PresentHtml, TheCommandLineWritesOneFile) {
  const fs::path file = dir / "Census5.HTML";
  const CommandResult one = run_command({export_pages, "census5", file.string()}, {.folder = RUN_DIR});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, "728 ");
  EXPECT_EQ(one.err, "export-pages: census5: 13 pages in " + file.string() + "\n");
  const CommandResult all =
      run_command({export_pages, "all", (dir / "all.html").string()}, {.folder = RUN_DIR});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, "");
  std::size_t pages = 0;
  for (const ProgramPages& p : rendered_programs()) pages += p.pages.size();
  EXPECT_EQ(all.err, "export-pages: all " + std::to_string(all_programs().size()) + " programs, " +
                         std::to_string(pages) + " pages, in " + (dir / "all.html").string() + "\n");

  const std::string usage =
      "export-pages: usage: export-pages PROGRAM|all DIR|FILE.pdf|FILE.html [--paper a4|letter]\n";
  const struct {
    std::vector<std::string> words;
    std::string err;
  } refusals[] = {
      {{"census5", "x.html", "extra"}, usage},
      {{"x.html"}, usage},
      {{"census5", "x.html", "--paper", "a4"},
       "export-pages: --paper goes with a FILE.pdf; a folder or a FILE.html gets PNG pages\n"},
      {{"census5", "x.html", "--scale", "2"},
       "export-pages: export-pages takes no option \"--scale\"; " + usage.substr(14)},
      {{"nothing", "x.html"},
       "export-pages: unknown program \"nothing\"; the programs are " + std::string(program_names()) +
           ", or all for every one\n"},
  };
  for (const auto& r : refusals) {
    std::vector<std::string> argv = {export_pages};
    argv.insert(argv.end(), r.words.begin(), r.words.end());
    const CommandResult c = run_command(argv, {.folder = dir.string()});
    EXPECT_EQ(c.status, 2) << r.words[0];
    EXPECT_EQ(c.err, r.err) << r.words[0];
  }
  EXPECT_FALSE(fs::exists(dir / "x.html"));
}

// A file that cannot be written is said in one line, and nothing of it is left.
TEST_F(PresentHtml, AFailedWriteLeavesNothing) {
  std::string error;
  ASSERT_TRUE(write_text_file((dir / "file").string(), "mine", error)) << error;
  fs::create_directories(dir / "taken.html");
  const struct {
    fs::path target;
    const char* reason;
  } cases[] = {
      {dir / "taken.html", "Is a directory"},
      {dir / "file" / "x.html", "Not a directory"},
      {dir / "missing" / "x.html", "No such file or directory"},
  };
  for (const auto& c : cases) {
    for (const char* program : {"census3", "all"}) {
      SCOPED_TRACE(c.target.string() + " " + program);
      const CommandResult r = run_command({export_pages, program, c.target.string()}, {.folder = RUN_DIR});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "") << "the report only once the file is there";
      EXPECT_EQ(r.err, "export-pages: cannot write " + c.target.string() + ": " + c.reason + "\n");
      std::set<std::string> names;
      for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(entry.path(), dir).string());
      EXPECT_EQ(names, (std::set<std::string>{"file", "taken.html"}));
    }
  }
}

// One program's folder records present.html as its own: an export of every program that
// later takes the folder over removes it; a present.html it never wrote stays.
TEST_F(PresentHtml, OneProgramsFolderRecordsItsPresenter) {
  export_to({"census5", (dir / "one").string()});
  const std::string record = read_file((dir / "one" / ".graphsheets-export").string());
  EXPECT_NE(record.find("\npresent.html\n"), std::string::npos) << record;
  export_to({"census3", (dir / "one").string()});
  EXPECT_NE(read_file((dir / "one" / "present.html").string()).find("census3"), std::string::npos);
  EXPECT_EQ(read_file((dir / "one" / "present.html").string()).find("census5"), std::string::npos);

  std::string error;
  fs::create_directories(dir / "all" / "census5");
  ASSERT_TRUE(write_text_file((dir / "all" / "census5" / "present.html").string(), "mine", error));
  export_to({"all", (dir / "all").string()});
  EXPECT_EQ(read_file((dir / "all" / "census5" / "present.html").string()), "mine");
  export_to({"census3", (dir / "all" / "census3").string()});
  EXPECT_TRUE(fs::exists(dir / "all" / "census3" / "present.html"));
  export_to({"all", (dir / "all").string()});
  EXPECT_FALSE(fs::exists(dir / "all" / "census3" / "present.html"));
  EXPECT_TRUE(fs::exists(dir / "all" / "present.html"));
}

// base64 on the known vectors.
TEST_F(PresentHtml, Base64OnKnownVectors) {
  const struct {
    std::string bytes, text;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
               {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& c : cases)
    EXPECT_EQ(base64(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), c.text);
}

// The screens the script's layout is tried on in a browser, with what the window's full
// screen lays out there: tests/web/layout_cases.json must be this table, written anew
// (into the run folder) when it is not. Whole pixels on a screen smaller than the page
// at factor 1 show the page filling it instead: a browser window is often that small.
std::string layout_case(int width, int height, bool whole, bool caption) {
  ScreenLayout l = lay_out_screen(width, height, whole, caption);
  if (whole && (l.page.width > width || l.page.height > height))
    l = lay_out_screen(width, height, false, caption);
  const auto area = [](const Area& a) {
    return "[" + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.width) +
           "," + std::to_string(a.height) + "]";
  };
  const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
  return "{\"screen\":[" + std::to_string(width) + "," + std::to_string(height) + "],\"whole\":" +
         flag(whole) + ",\"caption\":" + flag(caption) + ",\"expect\":{\"page\":" + area(l.page) +
         ",\"factor\":" + std::to_string(l.factor) + ",\"caption\":" + area(l.caption) +
         ",\"beside\":" + flag(l.beside) + ",\"text_size\":" + std::to_string(l.text_size) + "}}";
}

TEST(PresentLayout, TheScreensTableIsTheWindowsFullScreen) {
  const int screens[][2] = {
      {300, 200},   {640, 480},   {800, 600},   {820, 640},   {1000, 620},  {1024, 768},
      {1280, 720},  {1280, 800},  {1366, 768},  {1440, 900},  {1600, 1200}, {1680, 1050},
      {1700, 1300}, {1920, 1080}, {1920, 1200}, {2048, 1536}, {2560, 1440}, {2560, 1600},
      {3200, 2400}, {3400, 2600}, {3840, 2160}, {600, 800},   {768, 1024},  {1080, 1920},
      {1600, 1290}, {2400, 1950}};
  std::string table = "[\n";
  for (const auto& s : screens)
    for (const bool whole : {false, true})
      for (const bool caption : {false, true})
        table += std::string(table.size() > 2 ? ",\n" : "") + layout_case(s[0], s[1], whole, caption);
  table += "\n]\n";
  const std::string fixture = std::string(SOURCE_DIR) + "/tests/web/layout_cases.json";
  if (read_file(fixture) != table) {
    std::string error;
    write_text_file("layout_cases.json", table, error);
    FAIL() << fixture << " is not the table the window lays out; the table is in "
           << fs::absolute("layout_cases.json") << " " << error;
  }
}

}  // namespace
