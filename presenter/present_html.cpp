// present.html: the deck as JSON data for the constant script and style built in beside
// it, so that the page's Content-Security-Policy can name them by their hashes.
#include "presenter/present_html.h"

#include "pages/export.h"
#include "pages/files.h"
#include "pages/html.h"
#include "pages/png.h"
#include "pages/shown_path.h"
#include "pages/words.h"
#include "presenter/caption.h"
#include "presenter/keys.h"
#include "presenter/navigation.h"
#include "presenter/title.h"
#include "presenter/web/embedded.h"

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

// The words a press of Z or I puts in the title and the caption, by what it turned on.
std::string render_notices() {
  return "{\"whole\":" + json_string(title_words::whole_pixels) +
         ",\"fill\":" + json_string(title_words::fill_screen) +
         ",\"kept_on\":" + json_string(title_words::kept_on) +
         ",\"kept_off\":" + json_string(title_words::kept_off) +
         ",\"after_each_turn\":" + json_string(title_words::after_each_turn) + "}";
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
    add_to_list(captions, json_strings(place_items(words.back(), p, static_cast<int>(page), false)));
  }
  json += "{\"name\":" + json_string(p.program->name) + ",\"pages\":" + json_strings(sources) +
          ",\"words\":" + json_strings(words) + ",\"titles\":" + json_strings(titles) +
          ",\"captions\":" + captions + "]" + ",\"refusal\":" + json_string(refusal_words(p)) +
          "}";
  return true;
}

// A row's keys, as [the browser's key, with Shift only], and its mouse inputs.
std::string render_row(const KeyRow& row) {
  std::string keys = "[", pointer = "[";
  for (const Key& key : row.keys) {
    if (key.kind == InputKind::nothing) continue;
    if (key.kind != InputKind::key) {
      add_to_list(pointer, json_string(browser_key(key)));
      continue;
    }
    std::string pair(1, '[');
    pair += json_string(browser_key(key));
    pair += key.shift ? ",true]" : ",false]";
    add_to_list(keys, pair);
  }
  return "{\"action\":" + json_string(action_name(row.action)) + ",\"keys\":" + keys +
         "],\"pointer\":" + pointer + "]}";
}

// The rows of the key table that act on the presenter's pages in a browser.
std::vector<const KeyRow*> browser_rows() {
  std::vector<const KeyRow*> rows;
  for (const KeyRow& row : key_rows())
    if (in_browser(row)) rows.push_back(&row);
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
  json += "],\"typed\":" + json_string(title_words::typed) +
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
