// The about box from the main menu and the share dialog from the footer, on the real offscreen
// main window: what they show and the links they hand to the desktop.
#include "app/FrmAbout.h"
#include "app/FrmLikeIt.h"
#include "app/WindowServices.h"
#include "i18n/Language.h"
#include "model/ShareLinks.h"
#include "platform/LinkRecorder.h"
#include "platform/SyntheticInput.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/MainWindowFixture.h"

namespace tarvo::app {
namespace {

// Runs on the main window fixture, with window services built for each test and a link recorder
// that captures what would be opened on the desktop.
class AboutShareTest : public MainWindowTest {
protected:
  // No machine-wide endpoint overrides unless a test writes them.
  test::ScopedEnv configDirs{"XDG_CONFIG_DIRS", dir.file("xdg")};
  std::unique_ptr<TWindowServices> services;
  platform::LinkRecorder desktop;

  void SetUp() override {
    MainWindowTest::SetUp();
    // The services are created after the window exists; TearDown destroys them before the window
    // goes.
    services = std::make_unique<TWindowServices>(*window, state, TARVO_APP_DIR "/skins");
  }
  void TearDown() override {
    services.reset();
    std::string lang;
    // Restores the English texts so that a language loaded by one test does not change the next.
    i18n::LoadLanguage(TARVO_APP_DIR "/", "English", lang);
    MainWindowTest::TearDown();
  }
  void setOverrides(const std::string &values) {
    // The overrides go into the config folder that configDirs points XDG_CONFIG_DIRS at, under one
    // section; an empty string leaves only the section header.
    dir.write("xdg/Tarvo Video Converter/endpoints.ini", "[QVX]\n" + values);
  }
  // Runs checks inside the dialog's modal loop once open() has shown it, then closes the dialog
  // whatever the checks did.
  template <class Dialog>
  void whileOpen(Dialog *(TWindowServices::*shown)() const, const std::function<void()> &open,
                 const std::function<void(Dialog &, test::DialogDriver &)> &checks) {
    bool ran = false;
    // Posted before open() so that it runs inside the dialog's modal loop; when the accessor gives
    // no dialog, ran stays false and no checks run.
    platform::postCall([&] {
      Dialog *dialog = (services.get()->*shown)();
      ran = dialog != nullptr;
      if (!dialog)
        return;
      test::DialogDriver user(dialog->Form());
      checks(*dialog, user);
      // Closes the dialog if the checks left it showing, so that open() can return.
      if (dialog->Form().Showing())
        dialog->Form().Close();
    });
    open();
    EXPECT_TRUE(ran) << "the dialog was not shown";
    // After open() returns, the services must have let go of the dialog.
    EXPECT_EQ((services.get()->*shown)(), nullptr) << "closed again";
  }
  void openAbout() {
    openMainMenu(*window);
    clickMenuEntry(window->Menu().pmsys, 0, window->Menu().pmAbout);
  }
  void openShare() { click(window->Form(), window->Footer().lbllike); }
};

TEST_F(AboutShareTest, AboutBoxShowsTheVersionAndOpensTheSupportMailAndTheSite) {
  // The first case has no overrides and expects the built-in addresses; the second replaces both.
  struct Case {
    std::string overrides, support, site;
  } cases[] = {{"", "support@brennix.example", "www.brennix.example"},
               {"supporturl=help@media.example.org\nwebsite=media.example.org\n",
                "help@media.example.org", "media.example.org"}};
  for (const Case &c : cases) {
    setOverrides(c.overrides);
    // Counts the links already recorded so that each case compares only those it opened.
    const std::size_t before = desktop.Opened().size();
    whileOpen<Tfrmaboutqvx>(
        &TWindowServices::AboutBox, [&] { openAbout(); },
        [&](Tfrmaboutqvx &about, test::DialogDriver &user) {
          EXPECT_EQ(about.Form().Caption(), "About");
          EXPECT_EQ(about.lblverinfo->Caption(), state.VersionText);
          EXPECT_FALSE(state.VersionText.empty());
          EXPECT_EQ(about.lblsupport->Caption(), c.support);
          EXPECT_EQ(about.lblweb->Caption(), c.site);
          user.Click(about.lblsupport);
          user.Click(about.lblweb);
          EXPECT_TRUE(about.Form().Showing()) << "links leave it open";
          user.Click(about.btnok);
          EXPECT_FALSE(about.Form().Showing());
        });
    std::vector<std::string> opened = desktop.Opened();
    opened.erase(opened.begin(), opened.begin() + long(before));
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:" + c.support, "http://" + c.site}))
        << c.overrides;
  }
}

TEST_F(AboutShareTest, AboutBoxLinksAreTabStopsThatSpaceAndEnterFollow) {
  const std::size_t before = desktop.Opened().size();
  whileOpen<Tfrmaboutqvx>(
      &TWindowServices::AboutBox, [&] { openAbout(); },
      [&](Tfrmaboutqvx &about, test::DialogDriver &) {
        const auto key = [&](int k) { platform::sendKey(about.Form().Window(), k, 0, ""); };
        // With no control focused, the first Tab must land on the support link.
        about.Form().SetFocusedControl(nullptr);
        key(platform::keyTab);
        EXPECT_EQ(about.Form().FocusedControl(), about.lblsupport);
        // Return on the support link and Space on the web link each open their link, as the check
        // after the dialog shows.
        key(platform::keyReturn);
        key(platform::keyTab);
        EXPECT_EQ(about.Form().FocusedControl(), about.lblweb);
        key(platform::keySpace);
        key(platform::keyTab);
        EXPECT_EQ(about.Form().FocusedControl(), about.btnok);
      });
  std::vector<std::string> opened = desktop.Opened();
  opened.erase(opened.begin(), opened.begin() + long(before));
  EXPECT_EQ(opened, (std::vector<std::string>{"mailto:support@brennix.example",
                                              "http://www.brennix.example"}));
}

TEST_F(AboutShareTest, AboutBoxTakesTheLanguagesTextsButNeverTranslatesTheNames) {
  std::string lang;
  // Loads a translation for this test only; TearDown switches back to English.
  ASSERT_EQ(i18n::LoadLanguage(state.ResourceDir, "German", lang), i18n::LoadResult::Loaded);
  whileOpen<Tfrmaboutqvx>(
      &TWindowServices::AboutBox, [&] { openAbout(); },
      [&](Tfrmaboutqvx &about, test::DialogDriver &) {
        EXPECT_EQ(about.Form().Caption(), "Über");
        EXPECT_EQ(about.lblver->Caption(), "Aktuelle Version:");
        EXPECT_EQ(about.btnok->Caption(), "OK");
        // The support address stays as written whatever the language.
        EXPECT_EQ(about.lblsupport->Caption(), "support@brennix.example");
        EXPECT_NE(about.lbl->Caption().find(", "), std::string::npos);
      });
}

TEST_F(AboutShareTest, EveryPictureAndTheButtonOfTheShareDialogOpenTheirLink) {
  setOverrides("download=https://media.example.org/get/\n");
  // Read after setOverrides, so the expected download link is the overridden one.
  const TShareLinks links = ShareLinks();
  ASSERT_EQ(links.Download, "https://media.example.org/get/");
  whileOpen<Tfrmlikeit>(
      &TWindowServices::ShareDialog, [&] { openShare(); },
      [&](Tfrmlikeit &share, test::DialogDriver &user) {
        EXPECT_EQ(share.Form().Caption(), "Like Tarvo Video Converter");
        EXPECT_EQ(share.imgrate->Hint, "Give us 5 star award");
        const std::pair<const ddui::TDduiControl *, std::string> cases[] = {
            {share.imgrate, links.Rate},        {share.imgmail, links.Mail},
            {share.imgface1, links.ShareSite},  {share.imgtwitter1, links.Tweet},
            {share.imgface2, links.FollowPage}, {share.imgtwitter2, links.FollowTweets},
            {share.btndownload, links.Download}};
        for (const auto &[control, link] : cases) {
          // Each picture must give its control a width above 20 pixels before it is clicked.
          EXPECT_GT(control->Width(), 20) << control->Name << ": its picture gives it a size";
          user.Click(control);
          ASSERT_FALSE(desktop.Opened().empty()) << control->Name;
          EXPECT_EQ(desktop.Opened().back(), link) << control->Name;
        }
        // The recorded count equals the number of cases, so each click opened exactly one link and
        // nothing else was opened.
        EXPECT_EQ(desktop.Opened().size(), std::size(cases));
        EXPECT_TRUE(share.Form().Showing());
      });
}

// A language that lacks the dialog's keys keeps the design texts; the title's font follows the
// language's size, one point larger and bold.
TEST_F(AboutShareTest, ShareDialogWithoutItsKeysKeepsTheDesignTextsAndTheTitleStaysBold) {
  // The language file holds only font settings and none of the dialog's keys.
  dir.write("res/Languages/Plain.ini",
            "[Translation]\nDefaultFont=DejaVu Serif\nDefaultFontSize=11\n");
  std::string lang;
  // The language folder is the test's own res folder, so the file written above is the one loaded.
  ASSERT_EQ(i18n::LoadLanguage(dir.file("res") + "/", "Plain", lang), i18n::LoadResult::Loaded);
  whileOpen<Tfrmlikeit>(
      &TWindowServices::ShareDialog, [&] { openShare(); },
      [&](Tfrmlikeit &share, test::DialogDriver &) {
        EXPECT_EQ(share.Form().Caption(), "Like Tarvo Video Converter");
        EXPECT_EQ(share.lblrate->Caption(), "Rate Tarvo Video Converter:");
        EXPECT_EQ(share.lblTitle->Font.family, "DejaVu Serif");
        // Example: the language size 11 gives the title 12 points, one more, and bold, while the
        // other labels keep 11 and stay regular.
        EXPECT_EQ(share.lblTitle->Font.pointSize, 12);
        EXPECT_TRUE(share.lblTitle->Font.bold);
        EXPECT_EQ(share.lblrate->Font.pointSize, 11);
        EXPECT_FALSE(share.lblrate->Font.bold);
        EXPECT_EQ(share.btndownload->FontNormal.pointSize, 13);
      });
}

} // namespace
} // namespace tarvo::app
