#pragma once
// One JSON object on one line, for scripts that read tarvo-convert's output.

#include <cstdint>
#include <string>

namespace tarvo::cli {

class TJsonLine {
public:
  // Text as a JSON string: quotes, backslashes and control characters escaped; bytes that are not
  // UTF-8 (file names may hold any) become U+FFFD so that the line stays valid JSON.
  TJsonLine &Add(const std::string &key, const std::string &text);
  TJsonLine &Add(const std::string &key, const char *text);
  TJsonLine &Add(const std::string &key, std::int64_t number);
  // Fixed-point with the given decimals, whatever the locale; null when negative and
  // negativeIsUnknown is set.
  TJsonLine &Add(const std::string &key, double number, int decimals,
                 bool negativeIsUnknown = false);
  TJsonLine &Add(const std::string &key, bool value);

  // "{...}" without a line end.
  std::string Text() const;

private:
  TJsonLine &raw(const std::string &key, const std::string &value);
  std::string members_;
};

std::string JsonString(const std::string &text);

} // namespace tarvo::cli
