// present.html: the deck as JSON data for the constant script and style built in beside
// it, so that the page's Content-Security-Policy can name them by their hashes.
#include "pages/present_html.h"

#include "pages/export.h"
#include "pages/files.h"
#include "pages/html.h"
#include "pages/png.h"
#include "pages/shown_path.h"
#include "pages/web/embedded.h"
#include "pages/words.h"
#include "presenter/caption.h"
#include "presenter/navigation.h"
#include "presenter/title.h"

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// SDL's names of the keys that are not one character, as the browser names them; a
// character is itself, and letters are matched whatever their case.
struct KeyName {
  std::string_view sdl, dom;
};

constexpr KeyName key_names[] = {
    {"right", "ArrowRight"}, {"left", "ArrowLeft"},     {"up", "ArrowUp"},
    {"down", "ArrowDown"},   {"page down", "PageDown"}, {"page up", "PageUp"},
    {"space", " "},          {"return", "Enter"},       {"enter", "Enter"},
    {"backspace", "Backspace"}, {"home", "Home"},       {"end", "End"},
    {"tab", "Tab"},          {"escape", "Escape"},      {"f11", "F11"},
};

// The mouse's inputs as the script takes them.
const char* pointer_name(InputKind kind) {
  switch (kind) {
    case InputKind::left_click: return "click";
    case InputKind::right_click: return "contextmenu";
    case InputKind::wheel_up: return "wheelup";
    case InputKind::wheel_down: return "wheeldown";
    default: return nullptr;
  }
}

// Text as a JSON string; <, > and & as escapes too, so that no "</script>" or "<!--"
// can end the data block early.
std::string json_string(std::string_view text) {
  constexpr char hex[] = "0123456789abcdef";
  std::string json = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') json += "\\\"";
    else if (c == '\\') json += "\\\\";
    else if (byte < 0x20 || c == '<' || c == '>' || c == '&')
      json += {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 15]};
    else json += c;
  }
  return json + "\"";
}

// `item` onto a JSON list begun with "[" and not yet closed.
void add_to_list(std::string& list, std::string_view item) {
  if (list.size() > 1) list += ',';
  list += item;
}

std::string json_strings(const std::vector<std::string>& items) {
  std::string json = "[";
  for (const std::string& item : items) add_to_list(json, json_string(item));
  return json + "]";
}

// An item of the title whose number the script puts in: the words before and after a
// number the title itself said, split where it stands.
constexpr int placeholder = 987654321;

std::vector<std::string> split_at_placeholder(const std::string& item) {
  const std::string number = std::to_string(placeholder);
  const std::size_t at = item.find(number);
  if (at == std::string::npos) return {item, ""};
  return {item.substr(0, at), item.substr(at + number.size())};
}

// The last item of the title in `state`: the typed number's or the refusal's.
std::string last_title_item(const ProgramPages& program, const PresenterState& state) {
  return describe_items(program, state, "", false).back();
}

std::vector<std::string> typed_parts(const ProgramPages& program) {
  PresenterState typing;
  typing.typed = placeholder, typing.typed_digits = 1;
  return split_at_placeholder(last_title_item(program, typing));
}

std::vector<std::string> refusal_parts(const ProgramPages& program) {
  PresenterState refused;
  refused.refused = placeholder;
  return split_at_placeholder(last_title_item(program, refused));
}

// The words a press of Z or I puts in the title and the caption, by what it turned on.
std::string render_notices() {
  PresenterState fill, whole, on, off, after;
  whole.whole_pixels = true;
  on.caption = CaptionMode::kept_on;
  off.caption = CaptionMode::kept_off;
  after.caption = CaptionMode::after_each_turn;
  return "{\"whole\":" + json_string(mode_notice(fill, whole)) +
         ",\"fill\":" + json_string(mode_notice(whole, fill)) +
         ",\"kept_on\":" + json_string(mode_notice(off, on)) +
         ",\"kept_off\":" + json_string(mode_notice(on, off)) +
         ",\"after_each_turn\":" + json_string(mode_notice(off, after)) + "}";
}

std::string page_source(const ProgramPages& p, std::size_t page, PageImages images,
                        const std::vector<std::vector<std::uint8_t>>& encoded) {
  switch (images) {
    case PageImages::beside_all: return std::string(p.program->name) + "/" + page_file_name(page + 1);
    case PageImages::beside_one: return page_file_name(page + 1);
    case PageImages::inside: break;
  }
  return "data:image/png;base64," + base64(encoded[page].data(), encoded[page].size());
}

// One program's part of the data: its pages' images, words, titles and captions, and its
// refusal of a page it does not have.
bool render_program(const ProgramPages& p, PageImages images, std::string& json,
                    std::string& error) {
  std::vector<std::vector<std::uint8_t>> encoded;
  if (images == PageImages::inside) {
    encoded = encode_page_files(p);
    for (const std::vector<std::uint8_t>& png : encoded)
      if (png.empty()) {
        error = std::string(p.program->name) + ": out of memory";
        return false;
      }
  }
  std::vector<std::string> sources, words, titles;
  std::string captions = "[";
  for (std::size_t page = 0; page < p.pages.size(); ++page) {
    PresenterState state;
    state.page = static_cast<int>(page);
    sources.push_back(page_source(p, page, images, encoded));
    words.push_back(describe_page(p, page));
    titles.push_back(describe_state(p, state));
    // The caption's first words are the page's own, where the title names the program;
    // they say a held page is held, so the native caption's words for that are left out.
    std::vector<std::string> items = describe_items(p, state, "", false);
    items.front() = words.back();
    add_to_list(captions, json_strings(items));
  }
  json += "{\"name\":" + json_string(p.program->name) + ",\"pages\":" + json_strings(sources) +
          ",\"words\":" + json_strings(words) + ",\"titles\":" + json_strings(titles) +
          ",\"captions\":" + captions + "]" + ",\"refusal\":" + json_strings(refusal_parts(p)) +
          "}";
  return true;
}

// A row's keys, as [DOM key, with Shift only], and its mouse inputs.
std::string render_row(const KeyRow& row) {
  std::string keys = "[", pointer = "[";
  for (const Key& key : row.keys) {
    if (key.kind == InputKind::key && !dom_key(key).empty()) {
      std::string pair(1, '[');
      pair += json_string(dom_key(key));
      pair += key.shift ? ",true]" : ",false]";
      add_to_list(keys, pair);
    } else if (const char* name = pointer_name(key.kind)) {
      add_to_list(pointer, json_string(name));
    }
  }
  return "{\"action\":" + json_string(browser_action(row.action)) + ",\"keys\":" + keys +
         "],\"pointer\":" + pointer + "]}";
}

// The rows of the key table that act on the presenter's pages in a browser.
std::vector<const KeyRow*> browser_rows() {
  std::vector<const KeyRow*> rows;
  for (const KeyRow& row : key_rows())
    if (acts_in(row, View::presenter) && browser_action(row.action) != nullptr) rows.push_back(&row);
  return rows;
}

std::string render_keys() {
  std::string json = "[";
  for (const KeyRow* row : browser_rows()) add_to_list(json, render_row(*row));
  return json + "]";
}

// The key card's lines: each row's own words, those between programs only in a deck of
// several.
std::string render_card(bool several_programs) {
  std::string json = "[";
  for (const KeyRow* row : browser_rows())
    if (row->what != nullptr && (several_programs || !row->several_programs))
      add_to_list(json, json_strings({row->what, row->words}));
  return json + "]";
}

bool render_deck(std::span<const ProgramPages> programs, PageImages images, std::string& json,
                 std::string& error) {
  json = "{\"separator\":" + json_string(title_separator) +
         ",\"captionMs\":" + std::to_string(caption_milliseconds) + ",\"programs\":[";
  for (std::size_t i = 0; i < programs.size(); ++i) {
    if (i > 0) json += ",";
    if (!render_program(programs[i], images, json, error)) return false;
  }
  json += "],\"typed\":" + json_strings(typed_parts(programs.front())) +
          ",\"notices\":" + render_notices() + ",\"keys\":" + render_keys() +
          ",\"card\":" + render_card(programs.size() > 1) + "}";
  return true;
}

// What a browser without script shows instead: one line, and the pages without it.
std::string render_fallback(std::span<const ProgramPages> programs, PageImages images) {
  const std::string line = "<noscript><p>The presenter needs script.";
  const std::string end = "</p></noscript>\n";
  switch (images) {
    case PageImages::beside_all:
      return line + " Without it: <a href=\"index.html\">every page</a>." + end;
    case PageImages::beside_one:
      return line + " Without it: <a href=\"" + page_file_name(1) + "\">" +
             escape_html(programs.front().program->name) + "'s first page</a>." + end;
    case PageImages::inside: break;
  }
  return line + end;
}

std::string base64_of_hex(std::string_view hex) {
  std::vector<std::uint8_t> bytes;
  const auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
  return base64(bytes.data(), bytes.size());
}

bool write_document(std::span<const ProgramPages> programs, const std::string& path,
                    PageImages images, std::string& error) {
  std::string html, why;
  if (render_present_html(programs, images, html, why) && write_text_file(path, html, why))
    return true;
  error = "cannot write " + shown_path(path) + ": " + why;
  return false;
}

}  // namespace

const char* browser_action(Action action) {
  switch (action) {
    case Action::next: return "next";
    case Action::previous: return "previous";
    case Action::first: return "first";
    case Action::last: return "last";
    case Action::digit: return "digit";
    case Action::typed_page: return "typed_page";
    case Action::next_program: return "next_program";
    case Action::previous_program: return "previous_program";
    case Action::toggle_full_screen: return "toggle_full_screen";
    case Action::toggle_whole_pixels: return "toggle_whole_pixels";
    case Action::toggle_caption: return "toggle_caption";
    case Action::card: return "card";
    case Action::escape: return "escape";
    default: return nullptr;  // quit, and the view of a search's
  }
}

std::string dom_key(const Key& key) {
  if (key.kind != InputKind::key) return "";
  const std::string_view name = key.name;
  if (name.size() == 1) return std::string(name);
  for (const KeyName& k : key_names)
    if (k.sdl == name) return std::string(k.dom);
  return "";
}

std::string_view present_script() { return present_js_source().text; }
std::string_view present_style() { return present_css_source().text; }

std::string content_security_policy() {
  // 'self' admits the pages beside the document, from a web server and from file://.
  return "default-src 'none'; script-src 'sha256-" + base64_of_hex(present_js_source().sha256_hex) +
         "'; style-src 'sha256-" + base64_of_hex(present_css_source().sha256_hex) +
         "'; img-src 'self' data:";
}

std::string base64(const std::uint8_t* bytes, std::size_t size) {
  constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t left = size - i;
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16 |
                                (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (left > 2 ? bytes[i + 2] : 0);
    text += digits[group >> 18 & 63];
    text += digits[group >> 12 & 63];
    text += left > 1 ? digits[group >> 6 & 63] : '=';
    text += left > 2 ? digits[group & 63] : '=';
  }
  return text;
}

bool render_present_html(std::span<const ProgramPages> programs, PageImages images,
                         std::string& html, std::string& error) {
  std::string deck;
  if (programs.empty() || !render_deck(programs, images, deck, error)) return false;
  PresenterState first;
  html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
         escape_html(content_security_policy()) +
         "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         // Its own icon, so that the browser asks no server for one.
         "<link rel=\"icon\" href=\"data:,\">\n<title>" +
         escape_html(describe_state(programs.front(), first)) +
         "</title>\n<style>" + std::string(present_style()) + "</style>\n</head>\n<body>\n" +
         render_fallback(programs, images) +
         "<canvas id=\"page\" role=\"img\" hidden></canvas>\n"
         "<div id=\"caption\" aria-hidden=\"true\" hidden></div>\n"
         "<div id=\"words\" class=\"unseen\" aria-live=\"polite\"></div>\n"
         "<div id=\"card\" role=\"dialog\" aria-label=\"Keys\" hidden></div>\n"
         "<script type=\"application/json\" id=\"deck\">" + deck + "</script>\n<script>" +
         std::string(present_script()) + "</script>\n</body>\n</html>\n";
  return true;
}

bool write_present_html(std::span<const ProgramPages> programs, const std::string& dir,
                        PageImages images, std::string& error) {
  return write_document(programs, (fs::path(dir) / presenter_file_name).string(), images, error);
}

bool write_present_file(std::span<const ProgramPages> programs, const std::string& path,
                        std::string& error) {
  return write_document(programs, path, PageImages::inside, error);
}
