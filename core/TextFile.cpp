/*
 * Converts text-file bytes to UTF-8 and back, and reads files as lists of lines. decodeText picks
 * the encoding from a byte-order mark: UTF-16 bodies go through utf16BytesToUtf8 and then
 * utf16ToUtf8. UTF-8 bodies are checked by isValidUtf8, and cp1252ToUtf8 takes over when they are
 * not valid. The mark found is returned with the text so that encodeText can write the same layout
 * back. Every encoder emits code points through appendUtf8, and nextUtf8 is the one decoder behind
 * both validation and utf8ToUtf16. readTextFile loads a whole file under a size cap, and
 * readTextLines splits its text with splitLines.
 */
#include "core/TextFile.h"

#include <array>
#include <fstream>

namespace tarvo::app {
namespace {

// U+FFFD, the Unicode replacement character. It is written wherever a code point cannot be encoded
// or a byte sequence cannot be decoded.
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string &out, char32_t c) {
  // Values past U+10FFFF and surrogates have no UTF-8 form, so they become U+FFFD. An unpaired
  // surrogate passed on by utf16ToUtf8 ends up here.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two bytes carry 11 bits. For example, 0xE9 gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F)
    // = 0xA9, so the output is C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at pos; nothing when it is malformed.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t &pos) {
  // Requires pos < s.size(). pos advances only on success and stays put on failure, so each caller
  // decides how to go on: isValidUtf8 stops, and utf8ToUtf16 skips one byte.
  const auto lead = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // The lead byte 110xxxxx keeps 5 payload bits. minimum rejects overlong forms, such as C0 80
    // for a NUL.
    extra = 1, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // The last continuation byte sits at pos+extra and must lie inside s. For example, a lone
  // trailing C3 has pos 0, extra 1 and size 1, and fails here.
  if (pos + extra >= s.size())
    return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80)
      return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong, out-of-range and surrogate results all count as malformed. For example, E0 80 80
  // decodes to 0, which is below 0x800.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return std::nullopt;
  pos += extra + 1;
  return c;
}

// An empty string counts as valid. Any malformed sequence makes the whole string fail.
bool isValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size())
    if (!nextUtf8(s, pos))
      return false;
  return true;
}

// Windows-1252 code points of the bytes 0x80 to 0x9F; the other bytes equal their code point.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one code point: 0x80 to 0x9F come from the table, and every other byte
// is taken as its own value. For example, 0xE9 becomes U+00E9, which is written as C3 A9. No input
// can fail.
std::string cp1252ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    appendUtf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t(b));
  }
  return out;
}

std::string utf16BytesToUtf8(std::string_view bytes, bool littleEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  // Bytes are paired into units by byte order, and an odd trailing byte is dropped. For example,
  // 41 00 read little-endian gives 0x0041.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units += static_cast<char16_t>(littleEndian ? (a | (b << 8)) : ((a << 8) | b));
  }
  return utf16ToUtf8(units);
}

bool startsWith(std::string_view s, std::string_view prefix) {
  // substr clamps when the prefix is longer than s, so short input compares unequal instead of
  // throwing.
  return s.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    // Only a high surrogate followed by a low one is joined. Any other surrogate reaches
    // appendUtf8 on its own and becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    appendUtf8(out, c);
  }
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Each malformed byte yields one U+FFFD, and decoding resumes at the next byte.
    char32_t c = kReplacement;
    if (auto decoded = nextUtf8(utf8, pos))
      c = *decoded;
    else
      ++pos;
    // For example, 0x1F600 - 0x10000 = 0xF600; 0xD800 + (0xF600 >> 10) = 0xD83D and 0xDC00 + 0x200
    // = 0xDE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// The mark is stripped from the returned text. UTF-16 is recognised only by its mark; bytes
// without one are always treated as UTF-8 or Windows-1252. For example, FF FE 41 00 gives "A" with
// Utf16LeBom.
DecodedText decodeText(std::string_view bytes) {
  if (startsWith(bytes, "\xFF\xFE"))
    return {utf16BytesToUtf8(bytes.substr(2), true), TextEncoding::Utf16LeBom};
  if (startsWith(bytes, "\xFE\xFF"))
    return {utf16BytesToUtf8(bytes.substr(2), false), TextEncoding::Utf16BeBom};
  if (startsWith(bytes, "\xEF\xBB\xBF")) {
    const auto body = bytes.substr(3);
    return {isValidUtf8(body) ? std::string(body) : cp1252ToUtf8(body), TextEncoding::Utf8Bom};
  }
  return {isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes), TextEncoding::Utf8};
}

std::string encodeText(std::string_view utf8, TextEncoding encoding) {
  switch (encoding) {
  case TextEncoding::Utf8:
    return std::string(utf8);
  case TextEncoding::Utf8Bom:
    return "\xEF\xBB\xBF" + std::string(utf8);
  case TextEncoding::Utf16LeBom:
  case TextEncoding::Utf16BeBom: {
    const bool little = encoding == TextEncoding::Utf16LeBom;
    // Writes back the same mark decodeText would detect, so decoding this output returns the same
    // text and encoding.
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : utf8ToUtf16(utf8)) {
      const char lo = static_cast<char>(unit & 0xFF);
      const char hi = static_cast<char>(unit >> 8);
      out += little ? lo : hi;
      out += little ? hi : lo;
    }
    return out;
  }
  }
  // Reached only when encoding holds a value outside the enumerators; the text then comes back
  // unchanged.
  return std::string(utf8);
}

std::optional<DecodedText> readTextFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::string bytes;
  std::array<char, 65536> buffer;
  // read returns false on the last, partial chunk, but gcount is still above zero, so that tail is
  // appended. The loop ends when a read yields nothing.
  while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
    bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    // Checked after each 64 KiB chunk, so at most one chunk past the limit is read before the file
    // is refused.
    if (bytes.size() > kMaxTextFileBytes)
      return std::nullopt;
  }
  // A short read at end of file sets eof and fail, which are expected here. Only bad marks a real
  // read error.
  if (in.bad())
    return std::nullopt;
  return decodeText(bytes);
}

// For example, "a\r\nb\n" gives "a","b"; "a\n\nb" gives "a","","b"; and empty text gives no lines.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n')
      continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF counts as a single break and does not produce an empty line between CR and LF.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> readTextLines(const std::string &path) {
  auto decoded = readTextFile(path);
  // Unreadable, too large and empty files all give an empty list.
  return decoded ? splitLines(decoded->text) : std::vector<std::string>{};
}

} // namespace tarvo::app
