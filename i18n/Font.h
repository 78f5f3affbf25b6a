#pragma once

#include "platform/Text.h"

namespace tarvo::i18n {

// The font every window takes from the current language: LangFontName, LangCharset and
// LangFontSize together, the style left at its defaults.
platform::FontSpec LanguageFont();

// Copies name, character set and size; the target keeps its own style and colour.
inline void CopyFont(platform::FontSpec &target, const platform::FontSpec &source) {
  target.family = source.family;
  target.charset = source.charset;
  target.pointSize = source.pointSize;
}

} // namespace tarvo::i18n
