// The window-free start-up and closing steps, run in this process against a copy of the shipped
// application folder.
#include "model/Startup.h"
#include "core/IniFile.h"
#include "i18n/Language.h"
#include "model/AppPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvo;
using test::ScopedEnv;
using test::TempDir;

namespace {

// Each test gets a fresh executable folder holding only a copy of the shipped Languages folder,
// and a fresh home. HOME and XDG_CONFIG_HOME point into that home, and LC_ALL and LC_MESSAGES are
// given no value, so the LANG set by start alone decides the detected language.
class StartupTest : public ::testing::Test {
protected:
  TempDir exe;
  TempDir home;
  std::string exeDir = exe.path().string() + "/";
  // The version text is read from the built executable, while the language files are looked up
  // under exeDir.
  std::string tarvo = std::string(TARVO_APP_DIR) + "/tarvo";
  ScopedEnv homeEnv{"HOME", home.path().string()};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", home.file("config")};
  ScopedEnv allEnv{"LC_ALL", std::nullopt};
  ScopedEnv messagesEnv{"LC_MESSAGES", std::nullopt};
  std::optional<ScopedEnv> langEnv;
  int chooserCalls = 0;

  void SetUp() override {
    fs::copy(std::string(TARVO_APP_DIR) + "/Languages", exe.file("Languages"));
    // Clears the active language file so that a translation loaded by an earlier test does not
    // carry over.
    i18n::SetLangFile("");
  }

  // The chooser callback counts its calls and returns chosen; an empty answer is what a closed
  // chooser gives, as ClosingTheChooserKeepsEnglish relies on.
  app::StartResult start(app::AppState &state, const std::string &locale,
                         const std::string &chosen = "") {
    langEnv.reset();
    langEnv.emplace("LANG", locale);
    return app::PrepareApplication(state, tarvo, exeDir, [&](const app::AppState &) {
      ++chooserCalls;
      return chosen;
    });
  }
};

TEST_F(StartupTest, FirstRunDetectsTheLanguageAndClosingWritesIt) {
  app::AppState state;
  // fr_CA maps to French without calling the chooser, and the data folder is made under
  // XDG_CONFIG_HOME.
  ASSERT_EQ(start(state, "fr_CA.UTF-8"), app::StartResult::Ready);
  EXPECT_EQ(chooserCalls, 0);
  EXPECT_EQ(state.Config.Lang, "French");
  EXPECT_EQ(i18n::Translate("Message", "BtnConvert", ""), "Convertir");
  EXPECT_EQ(state.DataDir, home.file("config/Tarvo Video Converter") + "/");
  EXPECT_EQ(state.VersionText, app::VersionText(app::GetFileVersion(tarvo)));
  EXPECT_EQ(state.Languages, (std::vector<std::string>{"English", "French", "German", "Spanish"}));
  EXPECT_TRUE(state.FirstShow);

  // Closing writes Lang to the config file; with no converted files it leaves no output.txt
  // behind.
  app::FinishApplication(state);
  EXPECT_EQ(app::IniFile::load(state.ConfigFile).readString("General", "Lang", ""), "French");
  EXPECT_FALSE(fs::exists(state.DataDir + "output.txt"));
}

TEST_F(StartupTest, NoMatchAsksTheChooserOnlyOnTheFirstRun) {
  app::AppState first;
  ASSERT_EQ(start(first, "ja_JP.UTF-8", "Spanish"), app::StartResult::Ready);
  EXPECT_EQ(chooserCalls, 1);
  EXPECT_EQ(first.Config.Lang, "Spanish");
  app::FinishApplication(first);

  // The second run reads the Lang that the first FinishApplication wrote, so the chooser is not
  // called again and its German answer never applies.
  app::AppState second;
  ASSERT_EQ(start(second, "ja_JP.UTF-8", "German"), app::StartResult::Ready);
  EXPECT_EQ(chooserCalls, 1);
  EXPECT_EQ(second.Config.Lang, "Spanish");
}

TEST_F(StartupTest, ClosingTheChooserKeepsEnglish) {
  app::AppState state;
  ASSERT_EQ(start(state, "ja_JP.UTF-8", ""), app::StartResult::Ready);
  EXPECT_EQ(state.Config.Lang, "English");
  EXPECT_EQ(i18n::Translate("Message", "BtnConvert", "?"), "Convert");
}

TEST_F(StartupTest, ConvertedFilesAreLoadedAndPrunedAtTheEnd) {
  const std::string dataDir = home.file("config/Tarvo Video Converter") + "/";
  const std::string video = home.write("Videos/a.mp4", "x");
  // One stored entry names a file that exists and one names a missing path. Both are loaded at
  // start, but only the existing one is written back at finish.
  home.write("config/Tarvo Video Converter/output.txt",
             video + "=00:00:01|1 Byte\n/gone/b.mp4=N/A|2 Byte\n");
  app::AppState state;
  ASSERT_EQ(start(state, "en_US.UTF-8"), app::StartResult::Ready);
  EXPECT_EQ(state.Outputs.count(), 2u);
  app::FinishApplication(state);
  app::OutputList stored;
  stored.load(dataDir + "output.txt");
  EXPECT_EQ(stored.lines(), (std::vector<std::string>{video + "=00:00:01|1 Byte"}));
}

TEST_F(StartupTest, UnknownLanguageFallsBackToEnglishAndKeepsTheSetting) {
  // A Lang with no matching file keeps the setting in Config but loads English.ini from exeDir.
  home.write("config/Tarvo Video Converter/config.ini", "[General]\nLang=Klingon\n");
  app::AppState state;
  ASSERT_EQ(start(state, "de_DE.UTF-8"), app::StartResult::Ready);
  EXPECT_EQ(state.Config.Lang, "Klingon");
  EXPECT_EQ(i18n::LangFile(), exeDir + "Languages/English.ini");
}

TEST_F(StartupTest, NoLanguageFilesIsFatal) {
  fs::remove_all(exe.file("Languages"));
  app::AppState state;
  EXPECT_EQ(start(state, "de_DE.UTF-8"), app::StartResult::LanguageMissing);
}

TEST_F(StartupTest, CommandFileListsItsNonBlankLines) {
  // CRLF endings are stripped, whitespace-only lines are dropped and inner spaces are kept. A
  // missing file or an empty path gives an empty list.
  const std::string list = home.write("list.txt", "/v/a.mp4\r\n  \r\n/v/b c.mkv\r\n");
  EXPECT_EQ(app::ReadCommandFile(list), (std::vector<std::string>{"/v/a.mp4", "/v/b c.mkv"}));
  EXPECT_TRUE(app::ReadCommandFile(home.file("none.txt")).empty());
  EXPECT_TRUE(app::ReadCommandFile("").empty());
}

} // namespace
