/*
 * Keeps one process-wide current language: its file path, a copy of that file loaded on first use,
 * and the listeners told when the language changes. LoadLanguage resolves a name to a file in the
 * Languages folder beside the program, falls back to English, stores the result and calls every
 * listener. Translate and the font getters read the stored copy, loading it on demand after
 * SetLangFile, and return fixed defaults while there is no readable file. FindLanguages,
 * GetNativeLanguageName and DetectLanguage read the language files directly without changing the
 * current language.
 */
#include "i18n/Language.h"

#include "i18n/Font.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "core/IniFile.h"
#include "core/SystemHelpers.h"

namespace fs = std::filesystem;

namespace tarvo::i18n {
namespace {

using app::IniFile;

// Matches DEFAULT_CHARSET in the table of CharsetNumber, which is also what an unknown name gives.
constexpr int kDefaultCharset = 1;
constexpr const char *kDefaultFont = "Tahoma";
constexpr int kDefaultFontSize = 8;
constexpr const char *kTranslation = "Translation";

// An empty copy means the file has not been loaded since file was last set. Listener ids come from
// nextListener, start at 1 and are never reused.
struct CurrentLanguage {
  std::string file;
  std::optional<IniFile> copy;
  std::map<int, std::function<void()>> listeners;
  int nextListener = 1;
};

CurrentLanguage &current() {
  static CurrentLanguage language;
  return language;
}

// Loads only when a file is set and exists. While it does not exist, each call tries again and
// returns null, so callers use their defaults.
const IniFile *loadedCopy() {
  CurrentLanguage &lang = current();
  if (!lang.copy && !lang.file.empty() && app::FileExistsEx(lang.file))
    lang.copy = IniFile::load(lang.file);
  return lang.copy ? &*lang.copy : nullptr;
}

// A file that cannot be read (a folder, no permission) counts as missing: loading it would
// silently show every text in its default.
std::optional<IniFile> readLanguageFile(const std::string &path) {
  std::error_code ec;
  // The error_code overload keeps is_regular_file from throwing on paths it cannot inspect.
  if (path.empty() || !fs::is_regular_file(path, ec) || !std::ifstream(path).is_open())
    return std::nullopt;
  return IniFile::load(path);
}

bool isIniName(const fs::path &path) {
  return app::equalsNoCase(path.extension().string(), ".ini") && !path.stem().empty();
}

// LangCode holds a '|'-separated list, compared without regard to ASCII case after trimming each
// entry. Example: "de-DE | DE" with id "de" matches on the second entry. The id itself is not
// trimmed.
bool listsIdentifier(const std::string &langCode, const std::string &id) {
  const std::string codes = app::toLowerAscii(langCode);
  const std::string wanted = app::toLowerAscii(id);
  std::size_t start = 0;
  while (start <= codes.size()) {
    const auto bar = codes.find('|', start);
    const auto entry =
        codes.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!entry.empty() && app::trim(entry) == wanted)
      return true;
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
  return false;
}

} // namespace

// An empty section or key, or no readable language file, gives the fallback without looking
// anything up.
std::string Translate(std::string_view section, std::string_view key, const std::string &fallback) {
  if (section.empty() || key.empty())
    return fallback;
  const IniFile *copy = loadedCopy();
  return copy ? copy->readString(section, key, fallback) : fallback;
}

// Unknown or misspelled names give 1, the same as DEFAULT_CHARSET.
int CharsetNumber(std::string_view name) {
  static constexpr std::array<std::pair<const char *, int>, 19> kCharsets = {{
      {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
      {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
      {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
      {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
      {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
      {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
      {"OEM_CHARSET", 255},
  }};
  const std::string trimmed = app::trim(name);
  for (const auto &[charsetName, number] : kCharsets)
    if (app::equalsNoCase(trimmed, charsetName))
      return number;
  return kDefaultCharset;
}

int LangCharset() {
  const IniFile *copy = loadedCopy();
  // A file without DefaultCharSet gives ANSI_CHARSET, which is 0, while having no file at all
  // gives 1.
  return copy ? CharsetNumber(copy->readString(kTranslation, "DefaultCharSet", "ANSI_CHARSET"))
              : kDefaultCharset;
}

std::string LangFontName() {
  const IniFile *copy = loadedCopy();
  // An empty DefaultFont entry also falls back to Tahoma.
  const std::string name = copy ? copy->readString(kTranslation, "DefaultFont", kDefaultFont) : "";
  return name.empty() ? kDefaultFont : name;
}

int LangFontSize() {
  const IniFile *copy = loadedCopy();
  const int size = copy ? copy->readInteger(kTranslation, "DefaultFontSize", kDefaultFontSize)
                        : kDefaultFontSize;
  // Zero, negative or absurd sizes would make every window unreadable.
  return size >= 1 && size <= 72 ? size : kDefaultFontSize;
}

platform::FontSpec LanguageFont() {
  platform::FontSpec font;
  font.family = LangFontName();
  font.charset = LangCharset();
  font.pointSize = LangFontSize();
  return font;
}

// exeDir is joined without a separator, so it must already end in one. A folder that cannot be
// read ends the listing quietly. Names are file stems sorted without regard to ASCII case.
std::vector<std::string> FindLanguages(const std::string &exeDir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(exeDir + "Languages", ec), end; !ec && it != end; it.increment(ec))
    if (isIniName(it->path()) && it->is_regular_file(ec))
      names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    return app::toLowerAscii(a) < app::toLowerAscii(b);
  });
  return names;
}

// Names that are empty, contain '/' or NUL, or start with '.' give an empty path, so a name cannot
// point outside the Languages folder. The file name's case is matched through findFileNoCase.
std::string LanguageFilePath(const std::string &exeDir, const std::string &name) {
  if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
      name.front() == '.')
    return "";
  const std::string folder = exeDir + "Languages/";
  return folder + app::findFileNoCase(folder, name + ".ini");
}

// Falls back to name itself when the file is missing or its NativeLanguage entry is empty.
std::string GetNativeLanguageName(const std::string &exeDir, const std::string &name) {
  const std::string path = LanguageFilePath(exeDir, name);
  if (path.empty() || !app::FileExistsEx(path))
    return name;
  const std::string native = IniFile::load(path).readString("Lang", "NativeLanguage", name);
  return native.empty() ? name : native;
}

// Returns the first name, in the caller's order, whose LangCode lists languageId; an empty id or
// no match gives "".
std::string DetectLanguage(const std::string &exeDir, const std::vector<std::string> &languages,
                           const std::string &languageId) {
  if (languageId.empty())
    return "";
  for (const std::string &name : languages) {
    const std::string path = LanguageFilePath(exeDir, name);
    if (path.empty() || !app::FileExistsEx(path))
      continue;
    if (listsIdentifier(IniFile::load(path).readString(kTranslation, "LangCode", ""), languageId))
      return name;
  }
  return "";
}

// lang is set only when the requested file loads. With the English fallback it keeps its old
// value. Missing leaves the current language unchanged and calls no listener. Listeners run after
// the new copy is stored, so they read the new texts.
LoadResult LoadLanguage(const std::string &exeDir, const std::string &name, std::string &lang) {
  LoadResult result = LoadResult::Loaded;
  std::string path = LanguageFilePath(exeDir, name);
  std::optional<IniFile> copy = readLanguageFile(path);
  if (!copy) {
    path = LanguageFilePath(exeDir, "English");
    copy = readLanguageFile(path);
    if (!copy)
      return LoadResult::Missing;
    result = LoadResult::EnglishFallback;
  } else {
    lang = name;
  }
  CurrentLanguage &state = current();
  state.file = path;
  state.copy = std::move(copy);
  // A copy: a listener may remove itself or others while it runs.
  auto listeners = state.listeners;
  for (const auto &entry : listeners)
    entry.second();
  return result;
}

std::string LangFile() {
  return current().file;
}

// Clearing the copy makes the next read load the new path; no listener is called.
void SetLangFile(const std::string &path) {
  current().file = path;
  current().copy.reset();
}

// Listeners run in id order, which is the order they were added.
int AddLanguageListener(std::function<void()> listener) {
  CurrentLanguage &state = current();
  const int id = state.nextListener++;
  state.listeners.emplace(id, std::move(listener));
  return id;
}

// An unknown or already removed id is ignored.
void RemoveLanguageListener(int id) {
  current().listeners.erase(id);
}

} // namespace tarvo::i18n
