#pragma once
// Splits an option string into arguments by the command-line rules of the C runtime the option
// strings were first written for, so that stored option strings keep their meaning:
//   - blanks and tabs separate arguments;
//   - 2n backslashes before a double quote give n backslashes and the quote toggles quoted mode;
//     2n+1 backslashes before a quote give n backslashes and a literal quote;
//   - in quoted mode two double quotes give one literal quote and end quoted mode;
//   - other backslashes are copied as they are.
// Text is UTF-8, whose multi-byte sequences never contain a blank, tab, quote or backslash.

#include <string>
#include <vector>

namespace tarvo {

std::vector<std::string> TokenizeOptions(const std::string &text);

} // namespace tarvo
