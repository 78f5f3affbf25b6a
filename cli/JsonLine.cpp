/*
 * Builds single-line JSON objects by appending already-encoded members to one string. Each Add
 * encodes its value (a JSON string, an integer, a fixed-point number, null or a boolean) and hands
 * it to raw, which prefixes the key and a comma. Text wraps the result in braces. Strings go
 * through JsonString, which checks every position with utf8Length so that only well-formed UTF-8
 * is copied.
 */
#include "cli/JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvo::cli {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when none starts there.
std::size_t utf8Length(const std::string &text, std::size_t i) {
  auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  unsigned char lead = byte(i);
  // Leads C0 and C1 (always overlong), leads F5 to FF (beyond U+10FFFF) and stray continuation
  // bytes 80 to BF all give 0.
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || i + length > text.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80)
      return 0;
  // Overlong forms, surrogates and code points above U+10FFFF.
  unsigned char second = byte(i + 1 < text.size() ? i + 1 : i);
  // Only the second byte tells these apart: E0 80 80 would be an overlong U+0000, and ED A0 80 a
  // surrogate.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

} // namespace

std::string JsonString(const std::string &text) {
  std::string json = "\"";
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = utf8Length(text, i);
    if (length == 0) {
      json += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      json += '\\';
      json += char(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json.append(text, i, length);
    }
    i += length;
  }
  return json + "\"";
}

TJsonLine &TJsonLine::raw(const std::string &key, const std::string &value) {
  members_ += (members_.empty() ? "" : ",") + JsonString(key) + ":" + value;
  return *this;
}

TJsonLine &TJsonLine::Add(const std::string &key, const std::string &text) {
  return raw(key, JsonString(text));
}

TJsonLine &TJsonLine::Add(const std::string &key, const char *text) {
  return raw(key, JsonString(text));
}

TJsonLine &TJsonLine::Add(const std::string &key, std::int64_t number) {
  return raw(key, std::to_string(number));
}

TJsonLine &TJsonLine::Add(const std::string &key, double number, int decimals,
                          bool negativeIsUnknown) {
  if (!std::isfinite(number) || (negativeIsUnknown && number < 0))
    return raw(key, "null");
  char text[64];
  // to_chars ignores the locale, so 42.5 with 2 decimals always gives "42.50".
  auto [end, ec] =
      std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, decimals);
  return raw(key, ec == std::errc() ? std::string(text, end) : "null");
}

TJsonLine &TJsonLine::Add(const std::string &key, bool value) {
  return raw(key, value ? "true" : "false");
}

std::string TJsonLine::Text() const {
  return "{" + members_ + "}";
}

} // namespace tarvo::cli
