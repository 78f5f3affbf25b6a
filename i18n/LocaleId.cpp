/*
 * Maps a POSIX locale name to a four-hex-digit language identifier through a fixed table keyed by
 * lower-case language or language_territory. LanguageIdOfLocale strips the codeset and modifier,
 * tries the full name and then the language alone; UserLanguageId feeds it the first non-empty
 * locale variable.
 */
#include "i18n/LocaleId.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/IniFile.h"

namespace tarvo::i18n {
namespace {

using app::toLowerAscii;

// Language identifiers of language and territory; "" as territory is the language's default.
const std::map<std::string, unsigned> &identifiers() {
  // Keys are lower case with an underscore, matching the lowered, trimmed name built in
  // LanguageIdOfLocale; the function-local static is built once, on first use.
  static const std::map<std::string, unsigned> table = {
      {"ar", 0x0401},    {"ar_eg", 0x0C01}, {"ar_sa", 0x0401}, {"bg", 0x0402},    {"ca", 0x0403},
      {"cs", 0x0405},    {"da", 0x0406},    {"de", 0x0407},    {"de_at", 0x0C07}, {"de_ch", 0x0807},
      {"de_de", 0x0407}, {"de_li", 0x1407}, {"de_lu", 0x1007}, {"el", 0x0408},    {"en", 0x0409},
      {"en_au", 0x0C09}, {"en_ca", 0x1009}, {"en_gb", 0x0809}, {"en_ie", 0x1809}, {"en_in", 0x4009},
      {"en_nz", 0x1409}, {"en_us", 0x0409}, {"en_za", 0x1C09}, {"es", 0x0C0A},    {"es_ar", 0x2C0A},
      {"es_cl", 0x340A}, {"es_co", 0x240A}, {"es_es", 0x0C0A}, {"es_mx", 0x080A}, {"es_pe", 0x280A},
      {"es_us", 0x540A}, {"es_ve", 0x200A}, {"et", 0x0425},    {"fi", 0x040B},    {"fr", 0x040C},
      {"fr_be", 0x080C}, {"fr_ca", 0x0C0C}, {"fr_ch", 0x100C}, {"fr_fr", 0x040C}, {"fr_lu", 0x140C},
      {"he", 0x040D},    {"hr", 0x041A},    {"hu", 0x040E},    {"id", 0x0421},    {"it", 0x0410},
      {"it_ch", 0x0810}, {"it_it", 0x0410}, {"ja", 0x0411},    {"ko", 0x0412},    {"lt", 0x0427},
      {"lv", 0x0426},    {"nb", 0x0414},    {"nl", 0x0413},    {"nl_be", 0x0813}, {"nl_nl", 0x0413},
      {"nn", 0x0814},    {"no", 0x0414},    {"pl", 0x0415},    {"pt", 0x0816},    {"pt_br", 0x0416},
      {"pt_pt", 0x0816}, {"ro", 0x0418},    {"ru", 0x0419},    {"sk", 0x041B},    {"sl", 0x0424},
      {"sr", 0x081A},    {"sv", 0x041D},    {"sv_fi", 0x081D}, {"th", 0x041E},    {"tr", 0x041F},
      {"uk", 0x0422},    {"vi", 0x042A},    {"zh", 0x0804},    {"zh_cn", 0x0804}, {"zh_hk", 0x0C04},
      {"zh_sg", 0x1004}, {"zh_tw", 0x0404}};
  return table;
}

// Only the low 16 bits are printed, padded to four upper-case digits: 0x401 gives "0401".
std::string hex4(unsigned id) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", id & 0xFFFF);
  return buffer;
}

} // namespace

std::optional<std::string> LanguageIdOfLocale(const std::string &locale) {
  // language[_territory][.codeset][@modifier]
  std::string name = toLowerAscii(locale.substr(0, locale.find_first_of(".@")));
  // The C and POSIX locales name no language, so they count as US English.
  if (name == "c" || name == "posix")
    name = "en_us";
  const auto &table = identifiers();
  if (auto it = table.find(name); it != table.end())
    return hex4(it->second);
  // Fallback to the language alone: "en_PH.UTF-8" becomes "en_ph", which has no entry, so "en" is
  // looked up; a name without '_' is simply tried twice.
  if (auto it = table.find(name.substr(0, name.find('_'))); it != table.end())
    return hex4(it->second);
  return std::nullopt;
}

std::optional<std::string> UserLanguageId() {
  // Only the first set, non-empty variable counts: if LC_ALL names an unknown language the result
  // is nothing, and LC_MESSAGES and LANG are not tried.
  for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char *value = std::getenv(variable); value && *value)
      return LanguageIdOfLocale(value);
  return std::nullopt;
}

} // namespace tarvo::i18n
