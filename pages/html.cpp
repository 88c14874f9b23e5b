// The index page of `export-pages all`: plain HTML, the same bytes for the same export.
#include "pages/html.h"

#include "pages/export.h"
#include "pages/words.h"

#include <string>

// Builds the text of the index page by joining strings, with no file access of its own.
// render_index writes the head, then a contents list, then one section per program, going through
// the same span twice so that both follow one order. Program names, descriptions, captured output
// and image descriptions pass through escape_html on their way in. It works in a single pass, so
// the ampersands it writes are not escaped again: "a<b" becomes "a&lt;b". Single quotes stay as
// they are, so attribute values must be enclosed in double quotes.
std::string escape_html(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

namespace {

// Layout only; the page needs nothing but the images beside it.
constexpr const char* style =
    "body { font-family: serif; margin: 2em auto; max-width: 840px; }\n"
    "section { margin-bottom: 3em; }\n"
    "pre { background: #f4f4f4; padding: 0.5em; }\n"
    "figure { margin: 1em 0; }\n"
    "img { border: 1px solid #ccc; }\n";

// Relative to the index page, with `page` counted from 1; the caller escapes the result.
std::string page_file(const Program& program, int page) {
  return std::string(program.name) + "/" + page_file_name(static_cast<std::size_t>(page));
}

std::string render_output(const std::string& output) {
  if (output.empty()) return "<p>Nothing on standard output.</p>\n";
  return "<p>Standard output:</p>\n<pre>" + escape_html(output) + "</pre>\n";
}

std::string render_page_list(const ProgramPages& p) {
  const int pages = static_cast<int>(p.pages.size());
  std::string html;
  for (int page = 1; page <= pages; ++page) {
    const std::string caption = std::string(p.program->name) + ", page " +
                                std::to_string(page) + " of " + std::to_string(pages);
    // The file name and caption count from 1 but describe_page from 0: the third page of five is
    // page 3 in both, and index 2 here.
    html += "<figure>\n<img src=\"" + escape_html(page_file(*p.program, page)) +
            "\" width=\"800\" height=\"600\" alt=\"" +
            escape_html(describe_page(p, static_cast<std::size_t>(page - 1))) + "\">\n" +
            "<figcaption>" + escape_html(caption) + "</figcaption>\n</figure>\n";
  }
  return html;
}

std::string render_program(const ProgramPages& p) {
  const std::string name = escape_html(p.program->name);
  // The id must be the name escaped just as render_contents does it, or the contents links lead
  // nowhere.
  return "<section id=\"" + name + "\">\n<h2>" + name + "</h2>\n<p>" +
         escape_html(p.program->description) + "</p>\n" + render_output(p.output) +
         render_page_list(p) + "</section>\n";
}

// The census programs hold their last sheet for one more key while the report is
// printed: a page of its own in the export, said once so that it is counted one way.
std::string render_repeated_last_page(const ProgramPages& p) {
  const std::size_t pages = p.pages.size();
  // Output must have come between the last two waits as well: with 5 pages, index 4 asks for what
  // was written after page 4's wait and before page 5's. A repeat without any gets no note.
  if (!last_page_repeats(p) || output_before(p, pages - 1).empty()) return "";
  return " (page " + std::to_string(pages) + " is page " + std::to_string(pages - 1) +
         " again, held for one more key while the report is printed)";
}

std::string render_contents(std::span<const ProgramPages> programs) {
  std::string html = "<ul>\n";
  for (const ProgramPages& p : programs) {
    const std::string name = escape_html(p.program->name);
    const std::size_t pages = p.pages.size();
    // The count includes a repeated last page, which the note after it then explains.
    html += "<li><a href=\"#" + name + "\">" + name + "</a>: " + std::to_string(pages) +
            (pages == 1 ? " page" : " pages") + render_repeated_last_page(p) + "</li>\n";
  }
  return html + "</ul>\n";
}

}  // namespace

std::string render_index(std::span<const ProgramPages> programs) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>graphsheets: every page</title>\n<style>\n";
  // Goes in unescaped, since browsers do not decode character references inside a style element.
  html += style;
  html += "</style>\n</head>\n<body>\n<h1>graphsheets: every page</h1>\n"
          "<p>Every page each program waits on, in order, with what it writes to standard "
          "output.</p>\n";
  html += std::string("<p><a href=\"") + presenter_file_name + "\">Present these pages</a></p>\n";
  html += render_contents(programs);
  for (const ProgramPages& p : programs) html += render_program(p);
  return html + "</body>\n</html>\n";
}
