#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextFile.h"

namespace tarvo::app {

// An INI text held in memory: [section] lines and key=value lines. Section and key names match
// without regard to ASCII case; the first occurrence of a key wins. Lines starting with ";" and
// lines that are neither are skipped.
class IniFile {
public:
  static IniFile parse(std::string_view text);
  // An empty file when the path cannot be read; remembers the encoding found.
  static IniFile load(const std::string &path);

  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  bool hasKey(std::string_view section, std::string_view key) const;
  bool hasSection(std::string_view section) const;
  std::vector<std::string> keys(std::string_view section) const;
  std::vector<std::string> sectionNames() const;

  std::string readString(std::string_view section, std::string_view key,
                         const std::string &fallback) const;
  // Decimal or 0x-hexadecimal 32-bit integers; anything else gives the fallback.
  int32_t readInteger(std::string_view section, std::string_view key, int32_t fallback) const;
  // Any integer other than 0 is true.
  bool readBool(std::string_view section, std::string_view key, bool fallback) const;

  // Replaces the first occurrence of the key, or appends it to its section (created at the end).
  void writeString(std::string_view section, std::string_view key, std::string_view value);
  void removeKey(std::string_view section, std::string_view key);

  // The text with CR LF line breaks.
  std::string serialize() const;

  TextEncoding encoding() const { return encoding_; }

private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Entry *find(std::string_view section, std::string_view key) const;

  std::vector<Section> sections_;
  TextEncoding encoding_ = TextEncoding::Utf8;
};

// Parses the integer forms that INI values may hold; nothing for any other text.
std::optional<int32_t> parseIniInteger(std::string_view text);

bool equalsNoCase(std::string_view a, std::string_view b);
std::string toLowerAscii(std::string_view text);
std::string trim(std::string_view text);

} // namespace tarvo::app
