#pragma once

#include <string>

#include "platform/Text.h"

namespace tarvo::i18n {

// The font every window takes from the current language.
struct FontRecord {
  std::string name;
  int charset = 1; // DEFAULT_CHARSET
  int size = 8;    // points
};

// LangFontName, LangCharset and LangFontSize together.
FontRecord LanguageFont();

// Copies name, character set and size; the target keeps its own style and colour.
inline void CopyFont(platform::FontSpec &target, const platform::FontSpec &source) {
  target.family = source.family;
  target.charset = source.charset;
  target.pointSize = source.pointSize;
}

inline void CopyFont(platform::FontSpec &target, const FontRecord &source) {
  target.family = source.name;
  target.charset = source.charset;
  target.pointSize = source.size;
}

} // namespace tarvo::i18n
