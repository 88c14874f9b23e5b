// The browser presenter's script and style (present.js, present.css), built in by CMake
// with the SHA-256 of their bytes in hexadecimal.
#pragma once
#include <string_view>

struct WebSource {
  std::string_view text;
  std::string_view sha256_hex;
};

WebSource present_js_source();
WebSource present_css_source();
