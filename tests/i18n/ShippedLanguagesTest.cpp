// The language files shipped in the application folder.
#include "core/IniFile.h"
#include "core/TextFile.h"
#include "i18n/Language.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace tarvo;

namespace {

// TARVO_APP_DIR names the application folder that holds the shipped Languages/ folder.
const std::string kExeDir = std::string(TARVO_APP_DIR) + "/";

using KeySet = std::map<std::string, std::set<std::string>>;

// Section and key names are lowercased because lookups ignore case. Two files that differ only in
// the case of a name therefore count as having the same keys.
KeySet keysOf(const app::IniFile &ini) {
  KeySet keys;
  for (const std::string &section : ini.sectionNames())
    for (const std::string &key : ini.keys(section))
      keys[app::toLowerAscii(section)].insert(app::toLowerAscii(key));
  return keys;
}

// Reads a shipped language file straight through IniFile, without going through the global
// language state.
app::IniFile shipped(const std::string &name) {
  return app::IniFile::load(kExeDir + "Languages/" + name + ".ini");
}

// Exactly these four files are shipped. Each starts with the UTF-16LE byte-order mark FF FE and
// has an even byte count, so no two-byte character is cut.
TEST(ShippedLanguages, AreTheFourLanguagesInUtf16) {
  const auto names = i18n::FindLanguages(kExeDir);
  EXPECT_EQ(names, (std::vector<std::string>{"English", "French", "German", "Spanish"}));
  for (const std::string &name : names) {
    const std::string bytes = test::readFile(kExeDir + "Languages/" + name + ".ini");
    // Both operands compare as std::string, so the two mark bytes are checked exactly.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << name;
    EXPECT_EQ(bytes.size() % 2, 0u) << name;
  }
}

// Every translation must have the same set of sections and keys as English, with no key missing
// and no extra key. Names are compared case-insensitively.
TEST(ShippedLanguages, EveryFileHasExactlyTheKeysOfEnglish) {
  const KeySet english = keysOf(shipped("English"));
  for (const char *name : {"German", "French", "Spanish"})
    EXPECT_EQ(keysOf(shipped(name)), english) << name;
}

// A value is empty in a translation exactly when it is empty in English. An intentionally blank
// English entry stays blank, and every filled one is translated.
TEST(ShippedLanguages, TranslationsAreFilledWhereEnglishIs) {
  const app::IniFile english = shipped("English");
  for (const char *name : {"German", "French", "Spanish"}) {
    const app::IniFile other = shipped(name);
    for (const std::string &section : english.sectionNames())
      for (const std::string &key : english.keys(section))
        EXPECT_EQ(english.readString(section, key, "").empty(),
                  other.readString(section, key, "").empty())
            << name << " " << section << "/" << key;
  }
}

// Runs detection over the shipped list in FindLanguages order. Each identifier must be claimed by
// the right file's LangCode, and 0419 must be claimed by none.
TEST(ShippedLanguages, EachLanguageIsDetectedForItsIdentifiers) {
  const auto names = i18n::FindLanguages(kExeDir);
  const std::pair<const char *, const char *> cases[] = {
      {"0409", "English"}, {"0809", "English"}, {"0C09", "English"}, {"0407", "German"},
      {"0807", "German"},  {"0C07", "German"},  {"040C", "French"},  {"0C0C", "French"},
      {"0C0A", "Spanish"}, {"080A", "Spanish"}, {"0419", ""},
  };
  for (const auto &[id, language] : cases)
    EXPECT_EQ(i18n::DetectLanguage(kExeDir, names, id), language) << id;
  // The native names come from each file's [Lang] section, not from the file name.
  EXPECT_EQ(i18n::GetNativeLanguageName(kExeDir, "German"), "Deutsch");
  EXPECT_EQ(i18n::GetNativeLanguageName(kExeDir, "Spanish"), "Español");
}

// Keys named by their section and the default text the program uses without a language file.
TEST(ShippedLanguages, EnglishHoldsTheDefaultTexts) {
  // Each entry pairs a section and key with the text the program falls back to when no language
  // file is loaded. English.ini must hold that same text, spelling included, character for
  // character.
  const struct {
    const char *section, *key, *text;
  } cases[] = {
      {"Translation", "Confirm", "Confirmation"},
      {"Translation", "CurVer", "CurVer:"},
      {"Translation", "FrmQMXMain.BtnTabConvert.caption", "Converting"},
      {"Translation", "FrmQMXMain.lblcheckver.Caption", "Check New Version"},
      {"Translation", "frmhome.lblhint.caption",
       "Please click your play device icon below or drag your video(s) to it."},
      {"Translation", "frmtask.btnsetfolder.Hint", "Set Output Folder"},
      {"Translation", "pmSetting", "Settings"},
      {"Translation", "pmAbout", "About.."},
      {"Translation", "pmSettings", "Convert Settings"},
      {"Translation", "pmOpenFilePath", "Open File Path"},
      {"Translation", "FrmLikeit.caption", "Like Tarvo Video Converter"},
      {"Translation", "Frmwater.lblhint.Caption",
       "Please drag the pic (smaller size for better converting speed) to the watermark location"},
      {"Translation", "FrmSettings.chkoverwrite.caption", "Aways over write when file exists"},
      {"Translation", "frmaboutqvx.lblthanks.caption",
       "Thanks for the following their controbutions"},
      {"Message", "ExitProgram", "Video(s) converting. Are you sure to exit?"},
      {"Message", "CurPrecent", "Current Precent:"},
      {"Message", "ImgSize", "Watermark pic maximum pixels supported: 128*64."},
      {"Message", "TranslateTo", "Translate to.."},
      {"Message", "NoNewVer", "No effective update found."},
      {"GUI", "ButtonSkin", "Skin"},
      {"ConfigSet", "Pad", "PAD"},
      {"ConfigSet", "lblaudiosample.caption", "Audio Sample rate:"},
      {"ConfigSet", "Btnok.caption", "Apply"},
      {"Header", "FilePath", "File Path"},
  };
  const app::IniFile english = shipped("English");
  for (const auto &c : cases)
    EXPECT_EQ(english.value(c.section, c.key).value_or("<missing>"), c.text)
        << c.section << "/" << c.key;
}

// Every key the program looks up by a fixed name must exist in English.ini with a value that is
// not empty. The font and LangCode keys are listed too, since detection and fonts read them.
TEST(ShippedLanguages, EnglishHoldsEveryFixedKey) {
  const std::map<std::string, std::vector<std::string>> fixed = {
      {"Translation",
       {"Confirm",
        "CurVer",
        "Error",
        "Information",
        "Warning",
        "FrmLikeit.caption",
        "FrmQMXMain.Btntabconvert.caption",
        "FrmQMXMain.Btntabfile.caption",
        "FrmQMXMain.lblcheckver.Caption",
        "FrmQMXMain.lbllike.Caption",
        "Frmwater.Caption",
        "Frmwater.lblhint.Caption",
        "frmhome.lblhint.caption",
        "frmhome.lblmobile.caption",
        "frmhome.lblpad.caption",
        "frmhome.lblpc.caption",
        "frmtask.btnadd.Hint",
        "frmtask.btngo.Hint",
        "frmtask.btnsetfolder.Hint",
        "frmtask.btnstop.caption",
        "frmtask.lblfolder.caption",
        "pmHelp",
        "pmforum",
        "pmHome",
        "pmContact",
        "N1",
        "N2",
        "pmSetting",
        "pmLang",
        "pmAbout",
        "pmAdd",
        "pmWaterMark",
        "pmSettings",
        "pmOpen",
        "pmDeleteFile",
        "pmSelectAll",
        "pmOpenFilePath",
        "LangCode",
        "DefaultCharSet",
        "DefaultFont",
        "DefaultFontSize"}},
      {"Message", {"addfileError", "Addfile",    "AudioOnly",       "BtnCancel",  "BtnConvert",
                   "BtnOk",        "BtnPause",   "BtnResume",       "CloseItem",  "ConfirmRemove",
                   "CurPrecent",   "DeleteFile", "DeleteVideo",     "Dragfile",   "ExitProgram",
                   "ImgSize",      "LoadFile",   "NewVer",          "Newsletter", "NoFiles",
                   "NoNewVer",     "Play",       "ScreenShotError", "Setting",    "TranslateTo",
                   "Watermark"}},
      {"GUI",
       {"ButtonYes", "ButtonNo", "ButtonOK", "ButtonMinimize", "ButtonMaximize", "ButtonClose",
        "ButtonRestore", "ButtonMenu", "ButtonSkin"}},
      {"ConfigSet",
       {"Auto",
        "Mobile",
        "Pad",
        "PC",
        "Btnok.caption",
        "BtnCancel.caption",
        "lblVideo.caption",
        "lblAudio.caption",
        "lbloutdevice.caption",
        "lbloutformat.caption",
        "lblVideoCodec.caption",
        "lblvideoSize.caption",
        "lblvideoBitRate.caption",
        "lblvideofps.caption",
        "lblvideoAspect.caption",
        "lblaudiocodec.caption",
        "lblaudiosample.caption",
        "lblaudiobitrate.caption",
        "lblaudiochannel.caption",
        "lblaudiovolume.caption"}},
      {"Header", {"FileName", "Duration", "Size", "FilePath"}},
      {"Lang", {"NativeLanguage"}},
  };
  const app::IniFile english = shipped("English");
  // readString returns "" for an absent key, so both a missing key and an empty value fail the
  // check.
  for (const auto &[section, keys] : fixed)
    for (const std::string &key : keys)
      EXPECT_FALSE(english.readString(section, key, "").empty()) << section << "/" << key;
}

} // namespace
