// The settings dialog and the first-run language chooser on real offscreen windows.
#include "app/FrmLang.h"
#include "app/FrmMain.h"
#include "app/FrmSettings.h"
#include "i18n/Language.h"
#include "platform/Application.h"
#include "tests/app/DialogDriver.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo::app {
namespace {
namespace fs = std::filesystem;

// Drives the settings dialog and the first-start language chooser through DialogDriver clicks on
// offscreen windows. SettingsTest builds a portable-style folder (a copy of the shipped Languages,
// a 200000-byte program file and a user config.ini) and points state at it. Open creates the
// dialog with its outside effects, that is showing an archive, message boxes and checking a
// language menu item, redirected into vectors. FirstRunTest clears the locale variables and sets
// LANG per test, so PrepareApplication either takes the locale's language or calls Choose, which
// posts the clicks before the modal loop starts.
const std::string kSkins = TARVO_APP_DIR "/skins";

// A portable application folder of its own: the shipped languages, a program file and the
// user's config.ini.
class SettingsTest : public ::testing::Test {
protected:
  tarvo::test::TempDir dir;
  // Ends with a slash, so file names are appended directly.
  std::string app = dir.file("Tools/Converter") + "/";
  // Kept as exact bytes so tests can prove the file was not rewritten.
  const std::string userConfig = "[General]\r\nLang=English\r\nGetnews=1\r\n";
  AppState state;
  std::unique_ptr<TFrmSettings> dialog;
  std::unique_ptr<test::DialogDriver> user;
  std::vector<std::string> shown, messages;
  std::vector<int> checkedItems;

  void SetUp() override {
    fs::create_directories(app);
    fs::copy(TARVO_APP_DIR "/Languages", app + "Languages");
    dir.write("Tools/Converter/tarvo", std::string(200000, 't'));
    dir.write("Tools/Converter/config.ini", userConfig);
    fs::create_directories(dir.file("out"));
    // The same folder for program and resources is what makes the tree packable;
    // AnInstalledTreeHasNoFolderToPack moves ResourceDir away and packing is disabled.
    state.ExeDir = state.ResourceDir = app;
    state.Languages = i18n::FindLanguages(app);
    state.Config.CheckNewVersion = true;
    // Getnews starts off so that a click on chknews turns it on.
    state.Config.Getnews = false;
    state.Config.OverWrite = true;
    // English is loaded first, so choosing German later is a real language change.
    ASSERT_EQ(i18n::LoadLanguage(app, "English", state.Config.Lang), i18n::LoadResult::Loaded);
  }

  void Open() {
    dialog = std::make_unique<TFrmSettings>(kSkins, nullptr, state);
    dialog->ShowArchive = [this](const std::string &archive) { shown.push_back(archive); };
    dialog->ShowMessage = [this](const std::string &text, const std::string &, int, int) {
      messages.push_back(text);
    };
    dialog->CheckLanguageItem = [this](int position) { checkedItems.push_back(position); };
    dialog->Form().Show();
    user = std::make_unique<test::DialogDriver>(dialog->Form());
  }

  void Pack(const std::string &archive) {
    // Replaces the save dialog with the fixed path; the button must be disabled while packing
    // runs, and the event loop then runs until Packing ends.
    dialog->ChooseArchive = [archive] { return archive; };
    user->Click(dialog->btnmakeport);
    EXPECT_TRUE(dialog->Packing());
    EXPECT_FALSE(dialog->btnmakeport->Enabled());
    platform::Application::processEventsUntil([this] { return !dialog->Packing(); });
  }
};

TEST_F(SettingsTest, ShowsTheSwitchesAndTheLanguagesByTheirOwnNames) {
  Open();
  EXPECT_EQ(dialog->Form().Caption(), "Settings");
  EXPECT_TRUE(dialog->chknewver->Checked());
  EXPECT_FALSE(dialog->chknews->Checked());
  EXPECT_TRUE(dialog->chkoverwrite->Checked());
  EXPECT_EQ(dialog->chkoverwrite->Caption(), "Aways over write when file exists");
  // Four languages in the copied folder; entry 2 is shown by its own name Deutsch, with the file
  // name German as its value.
  ASSERT_EQ(dialog->cbblang->Count(), 4);
  EXPECT_EQ(dialog->cbblang->Items(2)->Caption, "Deutsch");
  EXPECT_EQ(dialog->cbblang->Items(2)->Value, "German");
  EXPECT_EQ(dialog->cbblang->Text(), "English");
  EXPECT_TRUE(dialog->btnmakeport->Enabled());
}

TEST_F(SettingsTest, OkTakesTheSwitchesAndLoadsAnotherLanguage) {
  Open();
  user->Click(dialog->chknewver);
  user->Click(dialog->chknews);
  user->Choose(dialog->cbblang, 2);
  user->Click(dialog->btnok);
  EXPECT_FALSE(state.Config.CheckNewVersion);
  EXPECT_TRUE(state.Config.Getnews);
  EXPECT_TRUE(state.Config.OverWrite);
  EXPECT_EQ(state.Config.Lang, "German");
  EXPECT_EQ(i18n::LangFile(), app + "Languages/German.ini");
  // The language menu item at the chosen position is checked only after a real language change.
  EXPECT_EQ(checkedItems, std::vector<int>{2});
  EXPECT_FALSE(dialog->Form().Showing());
  // OK changes state only; config.ini stays untouched until exit.
  EXPECT_EQ(tarvo::test::readFile(app + "config.ini"), userConfig) << "written only at exit";
}

TEST_F(SettingsTest, CancelChangesNothingAndTheSameLanguageReloadsNothing) {
  int loads = 0;
  // Counts language loads for this test and is removed at its end.
  const int listener = i18n::AddLanguageListener([&loads] { ++loads; });
  Open();
  user->Click(dialog->chknews);
  user->Choose(dialog->cbblang, 1);
  user->Click(dialog->btncancel);
  EXPECT_FALSE(state.Config.Getnews);
  EXPECT_EQ(state.Config.Lang, "English");

  Open();
  // The reopened dialog still shows English, so OK without changes loads nothing and checks no
  // item.
  user->Click(dialog->btnok);
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(checkedItems.empty());
  i18n::RemoveLanguageListener(listener);
}

TEST_F(SettingsTest, MakesThePortablePackageAndLeavesTheUsersConfigInPlace) {
  Open();
  const std::string zip = dir.file("out/QVXPortable.zip");
  Pack(zip);
  EXPECT_EQ(shown, std::vector<std::string>{zip});
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(dialog->btnmakeport->Enabled());
  EXPECT_EQ(dialog->lblpack->Caption(), "");
  const tarvo::test::ProcessResult tested = tarvo::test::runProcess({"unzip", "-t", zip});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
  const tarvo::test::ProcessResult listed = tarvo::test::runProcess({"unzip", "-Z1", zip});
  // Entries carry the folder's last name, Converter, as prefix; config.ini is left out of the
  // package and unchanged on disk.
  EXPECT_NE(listed.output.find("Converter/Languages/English.ini\n"), std::string::npos);
  EXPECT_NE(listed.output.find("Converter/tarvo\n"), std::string::npos);
  EXPECT_EQ(listed.output.find("config.ini"), std::string::npos) << listed.output;
  EXPECT_EQ(tarvo::test::readFile(app + "config.ini"), userConfig);
}

TEST_F(SettingsTest, ATargetThatCannotBeWrittenIsReportedAndLeavesNothing) {
  Open();
  // The missing parent folder makes writing fail; the message starts with the fixed text and the
  // path, and out stays empty.
  const std::string zip = dir.file("out/missing/QVXPortable.zip");
  Pack(zip);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("The portable package could not be written:\n" + zip + "\n", 0), 0u)
      << messages[0];
  EXPECT_TRUE(fs::is_empty(dir.file("out")));
  EXPECT_TRUE(dialog->btnmakeport->Enabled());
}

TEST_F(SettingsTest, AnInstalledTreeHasNoFolderToPack) {
  state.ResourceDir = dir.file("share/tarvo") + "/";
  Open();
  EXPECT_FALSE(dialog->btnmakeport->Enabled());
}

// A first start: the chooser comes when the locale matches no language file.
class FirstRunTest : public ::testing::Test {
protected:
  tarvo::test::TempDir dir;
  // A private config home makes this a first start with no stored language.
  tarvo::test::ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config")};
  // Unset LC_ALL and LC_MESSAGES so LANG alone decides the locale.
  tarvo::test::ScopedEnv all{"LC_ALL", std::nullopt};
  tarvo::test::ScopedEnv messages{"LC_MESSAGES", std::nullopt};
  AppState state;
  int asked = 0;

  // The chooser as the program shows it; the user picks the entry and presses OK.
  std::string Choose(const AppState &s, int entry) {
    ++asked;
    TFrmLang chooser(kSkins, s.ResourceDir);
    EXPECT_EQ(chooser.Form().Caption(), "Choose Language");
    EXPECT_EQ(chooser.cbblang->Text(), "English") << "the first entry";
    // ShowModal blocks in its own loop, so the clicks are posted to run inside it; chooser
    // outlives the posted call because ShowModal only returns after OK.
    platform::postCall([&chooser, entry] {
      test::DialogDriver user(chooser.Form());
      user.Choose(chooser.cbblang, entry);
      user.Click(chooser.btnOK);
    });
    return chooser.ShowModal();
  }
};

TEST_F(FirstRunTest, AnUnknownLocaleAsksAndStoresTheChoice) {
  // ja_JP matches no language file, so the chooser is asked once and entry 1 gives French.
  tarvo::test::ScopedEnv lang{"LANG", "ja_JP.UTF-8"};
  ASSERT_EQ(PrepareApplication(state, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/",
                               [this](const AppState &s) { return Choose(s, 1); }),
            StartResult::Ready);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(state.Config.Lang, "French");
  EXPECT_EQ(i18n::LangFile(), TARVO_APP_DIR "/Languages/French.ini");
  FinishApplication(state);
  // FinishApplication writes the config with the choice, so the next start is no longer a first
  // run.
  EXPECT_FALSE(IsFirstRun(state.ConfigFile));
  EXPECT_EQ(ReadConfig(state.ConfigFile).Lang, "French");
}

TEST_F(FirstRunTest, AKnownLocaleTakesItsLanguageWithoutAsking) {
  // de_DE matches the German file, so the chooser is never called.
  tarvo::test::ScopedEnv lang{"LANG", "de_DE.UTF-8"};
  ASSERT_EQ(PrepareApplication(state, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/",
                               [this](const AppState &s) { return Choose(s, 1); }),
            StartResult::Ready);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(state.Config.Lang, "German");
  EXPECT_EQ(i18n::LangFile(), TARVO_APP_DIR "/Languages/German.ini");
}

} // namespace
} // namespace tarvo::app
