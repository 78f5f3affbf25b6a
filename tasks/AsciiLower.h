#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace tarvo {

// Lower-cases ASCII letters only, whatever the locale: for names and paths, not for display.
inline std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c < 0x80 ? char(std::tolower(c)) : char(c); });
  return text;
}

} // namespace tarvo
