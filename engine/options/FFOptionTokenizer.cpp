/*
 * Splits an option string into arguments. TokenizeOptions skips the blanks and tabs between
 * arguments and hands each argument's start to ReadArgument. ReadArgument applies the backslash
 * and quote rules in one pass and stops at the first unquoted blank or at the end of the text.
 */
#include "engine/options/FFOptionTokenizer.h"

namespace tarvo {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Reads one argument starting at pos (not a blank); leaves pos after it.
std::string ReadArgument(const std::string &text, size_t &pos) {
  std::string arg;
  bool quoted = false;
  for (;;) {
    size_t slashes = 0;
    while (pos < text.size() && text[pos] == '\\') {
      ++pos;
      ++slashes;
    }
    bool copy = true;
    if (pos < text.size() && text[pos] == '"') {
      // With three backslashes before a quote, one backslash and the quote are copied. With four,
      // two backslashes are copied and quoted mode toggles. An unterminated quote simply runs to
      // the end of the text.
      if (slashes % 2 == 0) {
        if (quoted && pos + 1 < text.size() && text[pos + 1] == '"')
          ++pos; // "" inside quotes: a literal quote
        else
          copy = false;
        quoted = !quoted;
      }
      slashes /= 2;
    }
    arg.append(slashes, '\\');
    if (pos >= text.size() || (!quoted && IsBlank(text[pos])))
      return arg;
    if (copy)
      arg += text[pos];
    ++pos;
  }
}

} // namespace

std::vector<std::string> TokenizeOptions(const std::string &text) {
  std::vector<std::string> args;
  size_t pos = 0;
  for (;;) {
    while (pos < text.size() && IsBlank(text[pos]))
      ++pos;
    if (pos >= text.size())
      return args;
    args.push_back(ReadArgument(text, pos));
  }
}

} // namespace tarvo
