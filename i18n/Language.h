#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::i18n {

// The language files live in ExeDir + "Languages/"; one of them is current at a time and every
// lookup of the process reads the one in-memory copy of it. Main thread only.

// The text under section and key of the current language; the fallback when there is no
// language, no such key, or an empty section or key. A key with an empty value gives "".
std::string Translate(std::string_view section, std::string_view key, const std::string &fallback);

// The font of every window: from "Translation" of the current language, else Tahoma 8 with the
// default character set.
int LangCharset();
std::string LangFontName();
int LangFontSize();

// The number of a GDI character set name (ANSI_CHARSET ... OEM_CHARSET); DEFAULT_CHARSET (1)
// for a name it does not know.
int CharsetNumber(std::string_view name);

// Base names of the *.ini files in ExeDir + "Languages/", sorted without regard to case.
std::vector<std::string> FindLanguages(const std::string &exeDir);

// "Lang"/NativeLanguage of the named file, or the name itself.
std::string GetNativeLanguageName(const std::string &exeDir, const std::string &name);

// The first language whose "Translation"/LangCode lists the identifier; "" when none does.
std::string DetectLanguage(const std::string &exeDir, const std::vector<std::string> &languages,
                           const std::string &languageId);

// The path of a language file; "" for a name that could lead out of the Languages folder.
std::string LanguageFilePath(const std::string &exeDir, const std::string &name);

enum class LoadResult {
  Loaded,          // the named language is current; Lang is set to it
  EnglishFallback, // the named file is missing, English is current, Lang is unchanged
  Missing          // neither the named file nor English.ini exists
};

// Makes a language current and tells every listener. On Missing nothing changes.
LoadResult LoadLanguage(const std::string &exeDir, const std::string &name, std::string &lang);

// The fixed message of a start without any language file.
inline constexpr const char *kLanguageMissingMessage =
    "Can not load language file, please re-install the program to fix the issue.";

// The current language file; "" before the first load.
std::string LangFile();
// Sets the file to read on the next lookup, dropping the copy in memory.
void SetLangFile(const std::string &path);

// Runs after every successful LoadLanguage: windows translate themselves here. The id removes
// the listener again when its window goes.
int AddLanguageListener(std::function<void()> listener);
void RemoveLanguageListener(int id);

} // namespace tarvo::i18n
