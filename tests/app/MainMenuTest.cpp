// The main menu behind the frame's menu button, driven by real clicks and keys on the offscreen
// window: its entries, its links, and switching the language from its submenu.
#include "tests/app/MainWindowFixture.h"

#include "Controls/DDUI/DDUIMenuForm.h"
#include "i18n/Language.h"
#include "model/Endpoints.h"
#include "platform/Input.h"

#include <algorithm>

namespace tarvo::app {
namespace {

using ddui::TDDUIMenuItem;

class MainMenuTest : public MainWindowTest {
protected:
  ddui::TDDUIPopupMenu &menu() { return window->Menu().pmsys; }

  // Reloads English before the base teardown, because choosing a language in a test switches the
  // translation in use and the next test expects English. The language name that LoadLanguage
  // writes back into `lang` is not needed.
  void TearDown() override {
    std::string lang;
    i18n::LoadLanguage(TARVO_APP_DIR "/", "English", lang);
    MainWindowTest::TearDown();
  }
  // A click on the frame's menu button opens the menu.
  void openMenu() { openMainMenu(*window); }
  // The middle of an entry's ItemRect, rounded down by integer halving: a rect spanning 10 to 31
  // gives 20. It is in the coordinates of the level form that holds the entry, which is the window
  // that clickMenuEntry sends the events to.
  platform::Point centre(const TDDUIMenuItem *item) {
    const ddui::TRect r = item->ItemRect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Level 0 is the top menu and level 1 is the submenu opened from one of its entries. The entry
  // must lie on that level's form, or the click lands on the wrong window.
  void clickItem(int level, const TDDUIMenuItem *item) { clickMenuEntry(menu(), level, item); }
  // Opens the menu and the language submenu and clicks the entry with this caption.
  void chooseInLanguages(const std::string &caption) {
    openMenu();
    // The mouse only moves over Languages and does not press, and the hover opens the submenu as a
    // second level. The Depth check confirms the submenu is open before its entries are looked up
    // and clicked. An ASSERT failing in this void helper returns from the helper only.
    platform::sendMouseMove(menu().LevelForm(0)->Window(), centre(window->Menu().pmLang));
    ASSERT_EQ(menu().Depth(), 2);
    TDDUIMenuItem *item = languageItem(caption);
    ASSERT_NE(item, nullptr) << caption;
    clickItem(1, item);
  }
  // A linear search of the Languages submenu by caption that returns the first match, or nullptr
  // when no entry has that caption.
  TDDUIMenuItem *languageItem(const std::string &caption) {
    TDDUIMenuItem *lang = window->Menu().pmLang;
    for (int i = 0; i < lang->ChildCount(); ++i)
      if (lang->Children(i)->Caption() == caption)
        return lang->Children(i);
    return nullptr;
  }
  // Captions of the checked submenu entries in menu order. The tests expect exactly one, the
  // language in use.
  std::vector<std::string> checkedLanguages() {
    std::vector<std::string> checked;
    TDDUIMenuItem *lang = window->Menu().pmLang;
    for (int i = 0; i < lang->ChildCount(); ++i)
      if (lang->Children(i)->Checked())
        checked.push_back(lang->Children(i)->Caption());
    return checked;
  }
};

TEST_F(MainMenuTest, EntriesInOrderOpenTheirLinksAndWindows) {
  std::vector<std::string> captions;
  for (int i = 0; i < menu().Count(); ++i)
    captions.push_back(menu().Items(i)->Caption());
  // The "-" captions are separators between the groups of entries.
  EXPECT_EQ(captions, (std::vector<std::string>{"Help Online", "Forum", "Home Page", "Contact us",
                                                "-", "Settings", "-", "Languages", "About.."}));
  EXPECT_EQ(ddui::ShortCutText(window->Menu().pmHelp->ShortCut()), "F1");

  int settings = 0, about = 0;
  openMenu();
  // Clicked before Actions.Settings has a handler, so this click must not crash or count anything.
  // The final check that settings is 1 shows it added nothing.
  clickItem(0, window->Menu().pmsetting); // no settings window yet: nothing happens
  window->Actions.Settings = [&] { ++settings; };
  window->Actions.About = [&] { ++about; };
  // Each case pairs an entry with the one link it must open. An empty link marks an entry that
  // calls an action instead, so no link may be recorded for it.
  struct Case {
    TDDUIMenuItem *item;
    std::string link;
  } cases[] = {{window->Menu().pmforum, ForumEndpoint()},
               {window->Menu().pmHome, Endpoint("homepage")},
               {window->Menu().pmContact, Endpoint("contacturl")},
               {window->Menu().pmsetting, ""},
               {window->Menu().pmAbout, ""}};
  for (const Case &c : cases) {
    links.clear();
    openMenu();
    clickItem(0, c.item);
    EXPECT_FALSE(menu().Showing());
    EXPECT_EQ(links, c.link.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.link})
        << c.item->Caption();
  }
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(about, 1);

  links.clear();
  // F1 is sent to the main form while the menu is closed, so the help link comes from pmHelp's
  // shortcut and not from a click on the open menu.
  platform::sendKey(window->Form().Window(), platform::keyF1, 0, "");
  EXPECT_EQ(links, std::vector<std::string>{Endpoint("helpurl")}) << "F1 without opening the menu";
}

// F10 opens the menu under its button with the first entry highlighted; the arrows and Enter
// work in it, and Escape or F10 again closes it and leaves the keyboard where it was.
TEST_F(MainMenuTest, F10OpensTheMenuUnderItsButtonAndTheKeysWorkInIt) {
  platform::Window &win = window->Form().Window();
  ddui::TDFButton *button = window->Form().Button("BtnMenu");
  ASSERT_NE(button, nullptr);
  // Focus is put on the home tab button first, so the test can check that opening the menu and
  // leaving it hands the keyboard back to the same control.
  ddui::TDduiControl *focused = window->Tabs().BtnTabHome;
  window->Form().SetFocusedControl(focused);
  const auto press = [&](int key) { platform::sendKey(win, key, 0, ""); };

  press(platform::keyF10);
  ASSERT_TRUE(menu().Showing());
  // The button's bottom-left corner, taken from form to screen coordinates. The first level's
  // top-left must be exactly there.
  const ddui::TPoint under = button->ToTopLayer({0, button->Height()});
  const platform::Point screen = win.mapToGlobal({under.x, under.y});
  const ddui::TRect level = menu().LevelForm(0)->Window().geometry();
  EXPECT_EQ((platform::Point{level.left, level.top}), screen) << "under the button";
  EXPECT_EQ(menu().Level(0).Hot, window->Menu().pmHelp);
  press(platform::keyDown);
  EXPECT_EQ(menu().Level(0).Hot, window->Menu().pmforum);
  press(platform::keyEscape);
  EXPECT_FALSE(menu().Showing());
  EXPECT_EQ(window->Form().FocusedControl(), focused);

  press(platform::keyF10);
  ASSERT_TRUE(menu().Showing());
  press(platform::keyF10);
  EXPECT_FALSE(menu().Showing()) << "F10 again closes it";

  // The highlight starts on Help Online, so two Down presses pass Forum and reach Home Page, and
  // Enter then opens the homepage link.
  press(platform::keyF10);
  for (int i = 0; i < 2; ++i)
    press(platform::keyDown);
  links.clear();
  press(platform::keyReturn);
  EXPECT_FALSE(menu().Showing());
  EXPECT_EQ(links, std::vector<std::string>{Endpoint("homepage")});
  EXPECT_EQ(window->Form().FocusedControl(), focused);
}

TEST_F(MainMenuTest, ChoosingALanguageTranslatesTheOpenWindowAndChecksItsEntry) {
  TDDUIMenuItem *lang = window->Menu().pmLang;
  // The submenu has one entry per language in state.Languages, in that order, plus the trailing
  // "Translate to.." entry, hence the extra one.
  ASSERT_EQ(lang->ChildCount(), int(state.Languages.size()) + 1);
  for (std::size_t i = 0; i < state.Languages.size(); ++i)
    EXPECT_EQ(lang->Children(int(i))->Caption(),
              i18n::GetNativeLanguageName(state.ResourceDir, state.Languages[i]));
  EXPECT_EQ(lang->Children(lang->ChildCount() - 1)->Caption(), "Translate to..");
  EXPECT_EQ(checkedLanguages(), std::vector<std::string>{"English"});

  // The counter is static so the captureless lambda can reach it. It is reset here because a
  // static keeps its value across tests in the same run.
  static int translations;
  translations = 0;
  const int listener = i18n::AddLanguageListener([] { ++translations; });
  chooseInLanguages("Deutsch");
  EXPECT_EQ(state.Config.Lang, "German");
  EXPECT_EQ(translations, 1);
  EXPECT_EQ(checkedLanguages(), std::vector<std::string>{"Deutsch"});
  EXPECT_EQ(window->TabText(pgConverting), "Konvertierung");
  EXPECT_EQ(window->Menu().pmHelp->Caption(), "Online-Hilfe");
  // The label is compared with the translator's own result instead of a literal, and the next
  // check makes sure that result differs from the English caption.
  EXPECT_EQ(window->Home()->lblmobile->Caption(),
            i18n::Translate("Translation", "frmhome.lblmobile.caption", ""));
  EXPECT_NE(window->Home()->lblmobile->Caption(), "Mobile Device");

  // Choosing the language already in use must not load it again, so the listener count stays at 1.
  chooseInLanguages("Deutsch");
  EXPECT_EQ(translations, 1) << "the language in use is not loaded again";
  EXPECT_EQ(checkedLanguages(), std::vector<std::string>{"Deutsch"});

  links.clear();
  // The last entry is "Translate to..". Choosing it opens the translation link and leaves the
  // check mark on the language in use.
  chooseInLanguages(lang->Children(lang->ChildCount() - 1)->Caption());
  EXPECT_EQ(links, std::vector<std::string>{TranslationEndpoint()});
  EXPECT_EQ(checkedLanguages(), std::vector<std::string>{"Deutsch"});
  i18n::RemoveLanguageListener(listener);
}

// A language file that cannot be read: a box says so and the language in use stays.
TEST_F(MainMenuTest, ALanguageThatCannotBeReadIsReportedAndTheCurrentOneStays) {
  test::TempDir resources;
  // Creates a directory named Broken.ini, so the language file's path exists but cannot be read as
  // a file.
  std::filesystem::create_directories(resources.file("Languages/Broken.ini"));
  std::filesystem::copy_file(state.ResourceDir + "Languages/English.ini",
                             resources.file("Languages/English.ini"));
  // The trailing slash matters because file paths are built by appending to ResourceDir, as in
  // "Languages/English.ini" above.
  state.ResourceDir = resources.path().string() + "/";
  state.Languages = {"Broken", "English"};
  // The window is rebuilt so its Languages submenu is made from the new folder and lists Broken
  // and English.
  openWindow();
  chooseInLanguages("Broken");
  ASSERT_EQ(boxes.size(), 1u);
  // rfind with start position 0 only matches at the front, so this checks that the text begins
  // with the missing-language message.
  EXPECT_EQ(boxes[0].text.rfind(i18n::kLanguageMissingMessage, 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(resources.file("Languages/Broken.ini")), std::string::npos);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(state.Config.Lang, "English");
  EXPECT_EQ(checkedLanguages(), std::vector<std::string>{"English"});
}

} // namespace
} // namespace tarvo::app
