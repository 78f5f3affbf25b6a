#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::app {

// How a text file stores its characters; a byte-order mark decides on reading.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

struct DecodedText {
  std::string text; // UTF-8
  TextEncoding encoding = TextEncoding::Utf8;
};

// Files above this size are refused: no text file of the application comes near it, and reading
// a runaway file would only stall the start.
inline constexpr std::size_t kMaxTextFileBytes = 16 * 1024 * 1024;

// Bytes to UTF-8. Without a byte-order mark the bytes are taken as UTF-8 when they are valid
// UTF-8, else as Windows-1252 (old 8-bit files), so no character is lost.
DecodedText decodeText(std::string_view bytes);
std::string encodeText(std::string_view utf8, TextEncoding encoding);

// Reads and decodes a whole file; nothing when it is missing, unreadable or too large.
std::optional<DecodedText> readTextFile(const std::string &path);

// Splits at CR LF, LF or CR; a line break at the very end opens no further line.
std::vector<std::string> splitLines(std::string_view text);

// Reads a text file as its lines; an empty list when the file cannot be read.
std::vector<std::string> readTextLines(const std::string &path);

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace tarvo::app
