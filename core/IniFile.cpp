/*
 * Holds an INI text as an ordered list of sections and their entries, parsed from text or a file
 * and written back by serialize. Lookups go through find, which scans the sections whose names
 * match without regard to ASCII case and returns the first matching key. Repeated sections and
 * keys are therefore kept, but only the first occurrence is read.
 */
#include "core/IniFile.h"

#include <algorithm>
#include <charconv>

namespace tarvo::app {

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Either the bytes are equal, or they differ only in the 0x20 bit and are ASCII
           // letters, so 'A' matches 'a' but '@' does not match '`'.
           return x == y || ((x | 0x20) == (y | 0x20) && (x | 0x20) >= 'a' && (x | 0x20) <= 'z');
         });
}

std::string toLowerAscii(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + ('a' - 'A'));
  return out;
}

std::string trim(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin]))
    ++begin;
  while (end > begin && isBlank(text[end - 1]))
    --end;
  return std::string(text.substr(begin, end - begin));
}

std::optional<int32_t> parseIniInteger(std::string_view text) {
  const std::string t = trim(text);
  std::string_view digits = t;
  bool negative = false;
  // One leading sign is taken here; a second one reaches from_chars, yields a negative magnitude
  // and is refused below.
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // The size check means "0x" alone stays base 10 and is then refused because the x is left
  // unparsed.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty())
    return std::nullopt;
  int64_t magnitude = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc() || end != digits.data() + digits.size() || magnitude < 0)
    return std::nullopt;
  const int64_t value = negative ? -magnitude : magnitude;
  // Range is checked after the sign is applied: "-0x80000000" gives INT32_MIN, while "0xFFFFFFFF"
  // (4294967295) is refused rather than wrapped.
  if (value < INT32_MIN || value > INT32_MAX)
    return std::nullopt;
  return static_cast<int32_t>(value);
}

IniFile IniFile::parse(std::string_view text) {
  IniFile ini;
  for (const std::string &raw : splitLines(text)) {
    const std::string line = trim(raw);
    if (line.empty() || line[0] == ';')
      continue;
    // A header runs to the first ']' and is trimmed, with anything after it ignored; a "[" with no
    // ']' is skipped and leaves the current section in force.
    if (line.front() == '[') {
      const auto close = line.find(']');
      if (close != std::string::npos)
        ini.sections_.push_back({trim(std::string_view(line).substr(1, close - 1)), {}});
      continue;
    }
    const auto eq = line.find('=');
    // Lines are split at the first '=', so "a=b=c" gives key "a" and value "b=c"; key lines before
    // any header are dropped.
    if (eq == std::string::npos || ini.sections_.empty())
      continue;
    ini.sections_.back().entries.push_back(
        {trim(std::string_view(line).substr(0, eq)), trim(std::string_view(line).substr(eq + 1))});
  }
  return ini;
}

IniFile IniFile::load(const std::string &path) {
  auto decoded = readTextFile(path);
  if (!decoded)
    return {};
  IniFile ini = parse(decoded->text);
  ini.encoding_ = decoded->encoding;
  return ini;
}

const IniFile::Entry *IniFile::find(std::string_view section, std::string_view key) const {
  for (const Section &s : sections_) {
    if (!equalsNoCase(s.name, section))
      continue;
    for (const Entry &e : s.entries)
      if (equalsNoCase(e.key, key))
        return &e;
  }
  return nullptr;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  if (const Entry *e = find(section, key))
    return e->value;
  return std::nullopt;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

bool IniFile::hasSection(std::string_view section) const {
  return std::any_of(sections_.begin(), sections_.end(),
                     [&](const Section &s) { return equalsNoCase(s.name, section); });
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> result;
  for (const Section &s : sections_)
    if (equalsNoCase(s.name, section))
      for (const Entry &e : s.entries)
        result.push_back(e.key);
  return result;
}

std::vector<std::string> IniFile::sectionNames() const {
  std::vector<std::string> names;
  for (const Section &s : sections_)
    names.push_back(s.name);
  return names;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                const std::string &fallback) const {
  const Entry *e = find(section, key);
  return e ? e->value : fallback;
}

int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                             int32_t fallback) const {
  const Entry *e = find(section, key);
  if (!e)
    return fallback;
  return parseIniInteger(e->value).value_or(fallback);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const {
  // Text that is not an integer, such as "yes", gives the fallback rather than false.
  return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  // find is const but this object is not, so the entry it found may be changed through the cast.
  if (Entry *e = const_cast<Entry *>(find(section, key))) {
    e->value = value;
    return;
  }
  auto it = std::find_if(sections_.begin(), sections_.end(),
                         [&](const Section &s) { return equalsNoCase(s.name, section); });
  // A new section goes at the end; a key is added only to the first section of that name.
  if (it == sections_.end())
    it = sections_.insert(sections_.end(), Section{std::string(section), {}});
  it->entries.push_back({std::string(key), std::string(value)});
}

void IniFile::removeKey(std::string_view section, std::string_view key) {
  // Every section of that name loses every entry of that key.
  for (Section &s : sections_)
    if (equalsNoCase(s.name, section))
      std::erase_if(s.entries, [&](const Entry &e) { return equalsNoCase(e.key, key); });
}

// Comment and blank lines were dropped by parse, so the output holds only headers and entries, in
// their stored order.
std::string IniFile::serialize() const {
  std::string out;
  for (const Section &s : sections_) {
    out += "[" + s.name + "]\r\n";
    for (const Entry &e : s.entries)
      out += e.key + "=" + e.value + "\r\n";
  }
  return out;
}

} // namespace tarvo::app
