/*
 * Tests the process-wide language state: loading Languages/<name>.ini from an application folder,
 * looking up strings with a default, reading font settings from the [Translation] section, listing
 * and detecting languages, and mapping POSIX locales to language identifiers. The fixture gives
 * each test its own temporary application folder and writes language files as UTF-16LE with a
 * byte-order mark. The loaded language is global and outlives a test, so SetUp clears the language
 * file before each one.
 */
#include "i18n/Language.h"
#include "core/TextFile.h"
#include "i18n/Font.h"
#include "i18n/LocaleId.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace tarvo;
using test::ScopedEnv;
using test::TempDir;

namespace {

// An application folder with its own Languages/ folder.
class LanguageTest : public ::testing::Test {
protected:
  TempDir exe;
  // Ends in a slash because the language functions append "Languages/..." straight onto the folder
  // they are given.
  std::string exeDir = exe.path().string() + "/";

  // Resets the global language file so a language loaded by an earlier test cannot leak its
  // translations into this one.
  void SetUp() override { i18n::SetLangFile(""); }

  void writeLanguage(const std::string &name, const std::string &text) {
    // Every language file is written as UTF-16LE with a byte-order mark.
    exe.write("Languages/" + name + ".ini", app::encodeText(text, app::TextEncoding::Utf16LeBom));
  }
};

// With no language file set, lookups return their default, the font name is Tahoma at size 8, and
// the charset is 1. A loaded file without font keys gives charset 0 instead, as the font test
// shows.
TEST_F(LanguageTest, WithoutALanguageEveryLookupGivesItsDefault) {
  EXPECT_EQ(i18n::Translate("Message", "Play", "Play Video"), "Play Video");
  EXPECT_EQ(i18n::LangFontName(), "Tahoma");
  EXPECT_EQ(i18n::LangFontSize(), 8);
  EXPECT_EQ(i18n::LangCharset(), 1);
}

// Sections and keys match without regard to case. A key present with an empty value returns that
// empty string, not the default. An empty section or key name, a missing key or a missing section
// all give the default.
TEST_F(LanguageTest, LookupRules) {
  writeLanguage("English",
                "[Translation]\r\nError=Fehler\r\nEmpty=\r\n[Message]\r\nPlay=Abspielen\r\n");
  std::string lang = "English";
  ASSERT_EQ(i18n::LoadLanguage(exeDir, "English", lang), i18n::LoadResult::Loaded);
  const struct {
    const char *section, *key, *expected;
  } cases[] = {
      {"Translation", "Error", "Fehler"}, {"translation", "ERROR", "Fehler"},
      {"Message", "Play", "Abspielen"},   {"Message", "Missing", "default"},
      {"Translation", "Empty", ""},       {"Nowhere", "Error", "default"},
      {"", "Error", "default"},           {"Translation", "", "default"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(i18n::Translate(c.section, c.key, "default"), c.expected)
        << c.section << "/" << c.key;
}

// Only the file path is set here, and nothing is loaded beforehand; the first Translate call reads
// the file.
TEST_F(LanguageTest, LookupLoadsTheLanguageFileOnFirstUse) {
  writeLanguage("German", "[Message]\r\nPlay=Abspielen\r\n");
  i18n::SetLangFile(exeDir + "Languages/German.ini");
  EXPECT_EQ(i18n::Translate("Message", "Play", "Play Video"), "Abspielen");
}

// Each case rewrites English.ini and reloads it, so every case starts from a fresh file. Charset
// names are matched without regard to case, and the size accepts hex, so "0x0C" gives 12. An
// unknown charset name gives 1. A size of 0, an out-of-range size such as 500, or a size that is
// not a number falls back to 8.
TEST_F(LanguageTest, FontsComeFromTheTranslationSection) {
  struct Case {
    const char *translation;
    int charset;
    const char *font;
    int size;
  };
  const Case cases[] = {
      {"", 0, "Tahoma", 8}, // no section: ANSI_CHARSET, Tahoma, 8
      {"DefaultCharSet=GB2312_CHARSET\r\nDefaultFont=Noto Sans\r\nDefaultFontSize=10", 134,
       "Noto Sans", 10},
      {"DefaultCharSet=russian_charset\r\nDefaultFontSize=0x0C", 204, "Tahoma", 12},
      {"DefaultCharSet=KLINGON\r\nDefaultFontSize=0", 1, "Tahoma", 8},
      {"DefaultFontSize=500", 0, "Tahoma", 8},
      {"DefaultFontSize=big", 0, "Tahoma", 8},
  };
  for (const Case &c : cases) {
    writeLanguage("English", std::string("[Lang]\r\nNativeLanguage=English\r\n") +
                                 (*c.translation ? "[Translation]\r\n" : "") + c.translation);
    std::string lang;
    ASSERT_EQ(i18n::LoadLanguage(exeDir, "English", lang), i18n::LoadResult::Loaded);
    EXPECT_EQ(i18n::LangCharset(), c.charset) << c.translation;
    EXPECT_EQ(i18n::LangFontName(), c.font) << c.translation;
    EXPECT_EQ(i18n::LangFontSize(), c.size) << c.translation;
  }
}

// CopyFont copies only the family, charset and point size. A target's bold, underline and colour
// are kept, as the hover-link case shows.
TEST_F(LanguageTest, CopyFontTakesNameCharsetAndSizeOnly) {
  writeLanguage("Russian", "[Translation]\r\nDefaultCharSet=RUSSIAN_CHARSET\r\n"
                           "DefaultFont=Noto Sans\r\nDefaultFontSize=11\r\n");
  std::string lang;
  ASSERT_EQ(i18n::LoadLanguage(exeDir, "Russian", lang), i18n::LoadResult::Loaded);
  platform::FontSpec window;
  i18n::CopyFont(window, i18n::LanguageFont());
  EXPECT_EQ(window.family, "Noto Sans");
  EXPECT_EQ(window.charset, 204);
  EXPECT_EQ(window.pointSize, 11);

  platform::FontSpec hoverLink;
  hoverLink.bold = true;
  hoverLink.underline = true;
  hoverLink.color = 0x383838;
  i18n::CopyFont(hoverLink, window);
  EXPECT_EQ(hoverLink.family, "Noto Sans");
  EXPECT_EQ(hoverLink.charset, 204);
  EXPECT_EQ(hoverLink.pointSize, 11);
  EXPECT_TRUE(hoverLink.bold);
  EXPECT_TRUE(hoverLink.underline);
  EXPECT_EQ(hoverLink.color, 0x383838u);
}

// The extension is matched without regard to case and dropped from the result, and names are
// sorted without regard to case, so "english" comes before "German". A file named only ".ini", a
// folder named Folder.ini, and non-.ini files are skipped. A folder without Languages/ gives an
// empty list.
TEST_F(LanguageTest, FindLanguagesListsIniFilesSorted) {
  writeLanguage("Spanish", "");
  writeLanguage("english", "");
  exe.write("Languages/German.INI", "");
  exe.write("Languages/readme.txt", "");
  exe.write("Languages/.ini", "");
  exe.write("Languages/Folder.ini/x", "");
  EXPECT_EQ(i18n::FindLanguages(exeDir),
            (std::vector<std::string>{"english", "German", "Spanish"}));
  EXPECT_TRUE(i18n::FindLanguages(exe.file("nothing/")).empty());
}

// The native name comes from [Lang] NativeLanguage. If the key is absent, or the file does not
// exist, the base name is returned unchanged.
TEST_F(LanguageTest, NativeNameFallsBackToTheBaseName) {
  writeLanguage("German", "[Lang]\r\nNativeLanguage=Deutsch\r\n");
  writeLanguage("Klingon", "[Translation]\r\nError=x\r\n");
  EXPECT_EQ(i18n::GetNativeLanguageName(exeDir, "German"), "Deutsch");
  EXPECT_EQ(i18n::GetNativeLanguageName(exeDir, "Klingon"), "Klingon");
  EXPECT_EQ(i18n::GetNativeLanguageName(exeDir, "Missing"), "Missing");
}

// LangCode holds identifiers separated by "|". Each entry must match the whole identifier,
// ignoring case and surrounding spaces, so "04090809" does not match "0809". Empty entries never
// match.
TEST_F(LanguageTest, LangCodeEntriesMatchWholeIdentifiers) {
  const struct {
    const char *langCode;
    const char *id;
    bool matches;
  } cases[] = {
      {"0409|0809|", "0809", true}, {"0409", "0809", false},     {"0409|0809", "0809", true},
      {"0c0a", "0C0A", true},       {"0C0A|", "0c0a", true},     {"|", "0409", false},
      {"", "0409", false},          {"04090809", "0809", false}, {"0407 | 0807", "0807", true},
  };
  for (const auto &c : cases) {
    // Each case gets its own folder, so one case's Test.ini cannot affect another.
    TempDir dir;
    dir.write("Languages/Test.ini",
              std::string("[Translation]\r\nLangCode=") + c.langCode + "\r\n");
    EXPECT_EQ(i18n::DetectLanguage(dir.path().string() + "/", {"Test"}, c.id),
              c.matches ? "Test" : "")
        << c.langCode << " / " << c.id;
  }
}

// Candidates are tried in the order given, and names without a file are skipped. B wins for 0407
// even though A also lists it, because B comes first. An unknown or empty identifier gives an
// empty result.
TEST_F(LanguageTest, DetectLanguageTakesTheFirstMatchInOrder) {
  writeLanguage("A", "[Translation]\r\nLangCode=0407|\r\n");
  writeLanguage("B", "[Translation]\r\nLangCode=0407|0807|\r\n");
  EXPECT_EQ(i18n::DetectLanguage(exeDir, {"Missing", "B", "A"}, "0407"), "B");
  EXPECT_EQ(i18n::DetectLanguage(exeDir, {"A", "B"}, "0807"), "B");
  EXPECT_EQ(i18n::DetectLanguage(exeDir, {"A", "B"}, "0419"), "");
  EXPECT_EQ(i18n::DetectLanguage(exeDir, {"A", "B"}, ""), "");
}

TEST_F(LanguageTest, LoadLanguageFallsBackToEnglishThenFails) {
  writeLanguage("English", "[Message]\r\nPlay=Play Video\r\n");
  writeLanguage("German", "[Message]\r\nPlay=Abspielen\r\n");
  // Listeners stay registered for the life of the process, so the counter must outlive the test.
  static int translations;
  translations = 0;
  i18n::AddLanguageListener([] { ++translations; });

  std::string lang = "English";
  // On success the out parameter is set to the loaded name.
  EXPECT_EQ(i18n::LoadLanguage(exeDir, "German", lang), i18n::LoadResult::Loaded);
  EXPECT_EQ(lang, "German");
  EXPECT_EQ(i18n::Translate("Message", "Play", ""), "Abspielen");

  // A file that does not exist, a name that climbs out of Languages/, an empty name and a dot-name
  // each fall back to English.ini. The out parameter keeps its previous value.
  for (const char *name : {"Italian", "../German", "", ".hidden"}) {
    lang = "German";
    EXPECT_EQ(i18n::LoadLanguage(exeDir, name, lang), i18n::LoadResult::EnglishFallback) << name;
    EXPECT_EQ(lang, "German");
    EXPECT_EQ(i18n::Translate("Message", "Play", ""), "Play Video");
  }
  // Five notifications: one for the German load and one for each of the four English fallbacks.
  EXPECT_EQ(translations, 5);

  TempDir bare;
  // Neither the requested file nor English.ini exists here, so the result is Missing. Listeners
  // are not notified, and the previously loaded English strings stay in use.
  EXPECT_EQ(i18n::LoadLanguage(bare.path().string() + "/", "German", lang),
            i18n::LoadResult::Missing);
  EXPECT_EQ(translations, 5);
  EXPECT_EQ(i18n::Translate("Message", "Play", ""), "Play Video");
}

TEST_F(LanguageTest, ALanguageFileThatCannotBeReadCountsAsMissing) {
  writeLanguage("English", "[Message]\r\nPlay=Play Video\r\n");
  // A folder named German.ini exists but cannot be read as a file, so the load falls back to
  // English and lang stays "English".
  std::filesystem::create_directories(exe.path() / "Languages" / "German.ini");
  std::string lang = "English";
  EXPECT_EQ(i18n::LoadLanguage(exeDir, "German", lang), i18n::LoadResult::EnglishFallback);
  EXPECT_EQ(lang, "English");
  EXPECT_EQ(i18n::Translate("Message", "Play", ""), "Play Video");

  std::filesystem::remove(exe.path() / "Languages" / "English.ini");
  // Once English.ini is a folder as well, nothing can be read, and the load reports Missing.
  std::filesystem::create_directories(exe.path() / "Languages" / "English.ini");
  EXPECT_EQ(i18n::LoadLanguage(exeDir, "German", lang), i18n::LoadResult::Missing);
}

TEST_F(LanguageTest, DamagedLanguageFilesGiveDefaults) {
  std::string binary;
  // 8 KiB of varied bytes that form no valid text.
  for (int i = 0; i < 8192; ++i)
    binary += static_cast<char>((i * 131) & 0xFF);
  const std::string cut =
      app::encodeText("[Message]\r\nPlay=Abspielen", app::TextEncoding::Utf16LeBom).substr(0, 25);
  for (const std::string &bytes :
       {binary, cut, std::string("\xFE\xFF", 2), std::string(17 * 1024 * 1024, '[')}) {
    exe.write("Languages/English.ini", bytes);
    std::string lang;
    ASSERT_EQ(i18n::LoadLanguage(exeDir, "English", lang), i18n::LoadResult::Loaded);
    EXPECT_EQ(i18n::Translate("Message", "Play", "Play Video"), "Play Video");
    EXPECT_EQ(i18n::LangFontName(), "Tahoma");
    EXPECT_EQ(i18n::LangFontSize(), 8);
  }
}

// The language and country come before any "." or "@" suffix. A known language with an unknown or
// absent country maps to that language's first identifier (de_XX gives 0407). C, C.UTF-8 and POSIX
// map to 0409.
TEST(LocaleId, PosixLocalesMapToLanguageIdentifiers) {
  const std::pair<const char *, const char *> cases[] = {
      {"de_DE.UTF-8", "0407"}, {"de_CH", "0807"},      {"de_AT.utf8", "0C07"},
      {"en_US.UTF-8", "0409"}, {"en_GB", "0809"},      {"es_ES.UTF-8", "0C0A"},
      {"es_MX", "080A"},       {"fr_FR@euro", "040C"}, {"fr_CA.UTF-8", "0C0C"},
      {"pt_BR.utf8", "0416"},  {"de", "0407"},         {"de_XX", "0407"},
      {"C", "0409"},           {"C.UTF-8", "0409"},    {"POSIX", "0409"},
  };
  for (const auto &[locale, id] : cases)
    EXPECT_EQ(i18n::LanguageIdOfLocale(locale).value_or("none"), id) << locale;
  // An unknown language, or an empty string, gives no identifier.
  EXPECT_FALSE(i18n::LanguageIdOfLocale("xx_YY.UTF-8"));
  EXPECT_FALSE(i18n::LanguageIdOfLocale(""));
}

// The variables are tried in the order LC_ALL, LC_MESSAGES, LANG. An empty value counts as unset,
// so the empty LC_ALL at first defers to LC_MESSAGES (fr_FR, 040C) rather than to LANG.
TEST(LocaleId, FirstSetVariableWins) {
  ScopedEnv all("LC_ALL", "");
  ScopedEnv messages("LC_MESSAGES", "fr_FR.UTF-8");
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(i18n::UserLanguageId(), "040C");
  ScopedEnv allSet("LC_ALL", "es_ES.UTF-8");
  EXPECT_EQ(i18n::UserLanguageId(), "0C0A");
  // Passing nullopt unsets the variable. With all three unset, no identifier is returned.
  ScopedEnv none1("LC_ALL", std::nullopt);
  ScopedEnv none2("LC_MESSAGES", std::nullopt);
  ScopedEnv none3("LANG", std::nullopt);
  EXPECT_FALSE(i18n::UserLanguageId());
}

} // namespace
