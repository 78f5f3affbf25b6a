#pragma once

#include <optional>
#include <string>

namespace tarvo::i18n {

// The four-hex-digit language identifier (upper case, for example "0C0A") of a POSIX locale name
// such as "es_ES.UTF-8"; nothing for an unknown language.
std::optional<std::string> LanguageIdOfLocale(const std::string &locale);

// The identifier of the user's interface language, from LC_ALL, LC_MESSAGES or LANG (the first
// that is set and not empty); nothing when none names a known language.
std::optional<std::string> UserLanguageId();

} // namespace tarvo::i18n
