#pragma once

#include <concepts>
#include <cstdint>
#include <string>

namespace tarvo::i18n {

// A window font as the language gives it; style and colour belong to each control.
struct FontRecord {
  std::string name = "Tahoma";
  int charset = 1; // DEFAULT_CHARSET
  int size = 8;    // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint32_t color = 0; // red in the low byte
};

// Any font of the toolkit with a name, a character set and a size in points.
template <class F>
concept LanguageFont = requires(F font) {
  { font.name } -> std::convertible_to<std::string>;
  { font.charset } -> std::convertible_to<int>;
  { font.size } -> std::convertible_to<int>;
};

// Copies name, character set and size; the target keeps its own style and colour.
template <LanguageFont Target, LanguageFont Source>
void CopyFont(Target &target, const Source &source) {
  target.name = source.name;
  target.charset = source.charset;
  target.size = source.size;
}

} // namespace tarvo::i18n
