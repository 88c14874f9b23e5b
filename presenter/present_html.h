// The presenter in a browser: present.html, one HTML document with its script and style
// inline and the deck in a JSON block, the pages beside it in the export's folder or
// inside it as data: images. It fetches nothing from elsewhere and needs no server.
#pragma once
#include "pages/pages.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Where the document finds the pages' images.
enum class PageImages {
  beside_all,  // PROGRAM/page-01.png, …: beside index.html in an export of every program
  beside_one,  // page-01.png, …: in the folder of one program's export
  inside,      // data: images of the export's own PNG bytes: the document alone is enough
};

// The document. False, saying why, only when a page cannot be encoded (`inside`).
bool render_present_html(std::span<const ProgramPages> programs, PageImages images,
                         std::string& html, std::string& error);
// DIR/present.html (presenter_file_name), the pages beside it as `images` says.
bool write_present_html(std::span<const ProgramPages> programs, const std::string& dir,
                        PageImages images, std::string& error);
// FILE.html, every page inside it.
bool write_present_file(std::span<const ProgramPages> programs, const std::string& path,
                        std::string& error);

// The inline script and style, byte for byte as the document holds them, and the
// Content-Security-Policy that admits them by their SHA-256 and nothing else but images.
std::string_view present_script();
std::string_view present_style();
std::string content_security_policy();
std::string base64(const std::uint8_t* bytes, std::size_t size);
