// The main window's tabs, footer, home page texts, message box and language switch on a real
// offscreen window.
#include "tests/app/MainWindowFixture.h"

#include <atomic>

#include "app/AppMessageBox.h"
#include "core/TextFile.h"
#include "i18n/Language.h"
#include "platform/SyntheticInput.h"
#include "tests/support/Gate.h"

namespace tarvo::app {
namespace {

using ddui::TRect;

// The control's rectangle from its left, top, width and height, so it can be compared whole with
// an expected TRect.
TRect Bounds(const ddui::TDduiControl *c) {
  return TRect::fromSize(c->Left(), c->Top(), c->Width(), c->Height());
}

TEST_F(MainWindowTest, TabsSwitchPagesWithTheirIcons) {
  TMainTabs &tabs = window->Tabs();
  EXPECT_EQ(Bounds(tabs.BtnTabHome), TRect::fromSize(259, 18, 137, 52));
  EXPECT_EQ(Bounds(tabs.BtnTabFile), TRect::fromSize(551, 18, 137, 52));
  // Each tab has two icons: Home 0 and 1, Converting 2 and 3, File 4 and 5, and the selected tab
  // shows the higher one of its pair.
  EXPECT_EQ(tabs.Icons().Count(), 6);
  struct Case {
    ddui::TDDUIButton *tab;
    int page;
    TTabIcons icons;
  } cases[] = {{tabs.BtnTabConvert, pgConverting, {0, 3, 4}},
               {tabs.BtnTabFile, pgFile, {0, 2, 5}},
               {tabs.BtnTabHome, pgHome, {1, 2, 4}}};
  // Converting, File, then Home, so every click changes the page and the last leaves Home
  // selected.
  for (const Case &c : cases) {
    click(window->Form(), c.tab);
    EXPECT_EQ(window->SelectedPage(), c.page);
    // Exactly one tab, the one for the page shown, is in the selected state.
    for (int p = pgHome; p <= pgFile; ++p)
      EXPECT_EQ(tabs.Button(p)->BtnStatus() == ddui::TBtnStatus::bsSelect, p == c.page);
    EXPECT_EQ(tabs.BtnTabHome->Imgindex, c.icons.Home) << c.page;
    EXPECT_EQ(tabs.BtnTabConvert->Imgindex, c.icons.Converting) << c.page;
    EXPECT_EQ(tabs.BtnTabFile->Imgindex, c.icons.File) << c.page;
    EXPECT_EQ(window->Home()->Visible(), c.page == pgHome);
    // The task page may not exist yet, so a null page counts as not visible.
    EXPECT_EQ(window->TaskPage() && window->TaskPage()->Visible(), c.page == pgConverting);
  }
  // With no tasks the Converting tab's text has no count; the count "(1)" is checked in the
  // language test.
  EXPECT_EQ(window->TabText(pgHome), "Home");
  EXPECT_EQ(window->TabText(pgConverting), "Converting");
  EXPECT_EQ(window->TabText(pgFile), "File");
}

// The home page by keyboard: the tabs are one stop, each device picture is a stop of its own,
// the footer's links follow; Space and Enter click the one the keyboard is on.
TEST_F(MainWindowTest, TheHomePageTabsAndLinksWorkByKeyboard) {
  window->SelectTab(pgHome);
  Tfrmhome &home = *window->Home();
  // Names the control with keyboard focus; the device picture panel is one control, so it is
  // reported with the device it has focused.
  const auto keyboardAt = [&]() -> std::string {
    const ddui::TDduiControl *focused = window->Form().FocusedControl();
    if (focused == home.pnlimg)
      return "device " + std::to_string(home.pnlimg->FocusedDevice());
    return focused ? focused->Name : "nothing";
  };
  const auto key = [&](int k, unsigned modifiers = 0) {
    platform::sendKey(window->Form().Window(), k, modifiers, "");
  };
  // With no focus, the first Tab lands on the first stop.
  window->Form().SetFocusedControl(nullptr);
  const std::vector<std::string> order = {"BtnTabHome", "device 0",    "device 1",
                                          "device 2",   "lblcheckver", "lbllike"};
  for (const std::string &place : order) {
    key(platform::keyTab);
    EXPECT_EQ(keyboardAt(), place);
  }
  // Starts one stop before the end, because the focus is already on lbllike, and walks back to
  // BtnTabHome.
  for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
    key(platform::keyTab, platform::modShift);
    EXPECT_EQ(keyboardAt(), *it) << "backwards";
  }

  std::vector<int> chosen;
  // Records which device was clicked instead of opening a chooser; the empty list means no file is
  // added.
  window->Home()->ChooseFiles = [&] {
    chosen.push_back(home.pnlimg->FocusedDevice());
    return std::vector<std::string>();
  };
  int checks = 0, likes = 0;
  window->Actions.CheckNewVersion = [&] { ++checks; };
  window->Actions.LikeIt = [&] { ++likes; };
  // From the tabs, Tab goes to device 0; Space clicks it, Right moves to device 1, Enter clicks
  // it, Tab moves to device 2 and Enter clicks it.
  key(platform::keyTab); // device 0
  key(platform::keySpace);
  key(platform::keyRight);
  key(platform::keyReturn);
  key(platform::keyTab);
  key(platform::keyReturn);
  EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2}));
  // Space on lblcheckver, then Tab to lbllike and Enter.
  key(platform::keyTab);
  key(platform::keySpace);
  key(platform::keyTab);
  key(platform::keyReturn);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(likes, 1);

  // Tab from the last link wraps round to the tabs.
  key(platform::keyTab); // round to the tabs
  ASSERT_EQ(keyboardAt(), "BtnTabHome");
  // Right on the tabs selects the next page and moves the focus with it.
  key(platform::keyRight);
  EXPECT_EQ(window->SelectedPage(), pgConverting) << "Right goes to the next page";
  EXPECT_EQ(keyboardAt(), "BtnTabConvert");
}

TEST_F(MainWindowTest, FooterShowsTheVersionAndItsLinksActAndFollowTheEdges) {
  TMainFooter &footer = window->Footer();
  EXPECT_EQ(footer.lblver->Caption(), "CurVer:" + state.VersionText);
  EXPECT_EQ(footer.lblcheckver->Caption(), "Check New Version");
  EXPECT_EQ(footer.lbllike->Caption(), "Like It");
  // In the restored 880x561 window the version label sits 29 pixels above the bottom (561 - 29 =
  // 532) and the links end 12 pixels from the right (880 - 12 = 868).
  EXPECT_EQ(footer.lblver->Top(), 532);
  EXPECT_EQ(footer.lblcheckver->Left(), 218);
  EXPECT_EQ(footer.lbllike->Left() + footer.lbllike->Width(), 868);

  int checks = 0, likes = 0;
  // A click with no action set must be harmless; the counts below show it was not counted later.
  click(window->Form(), footer.lblcheckver); // no action set yet: nothing happens
  window->Actions.CheckNewVersion = [&] { ++checks; };
  window->Actions.LikeIt = [&] { ++likes; };
  click(window->Form(), footer.lblcheckver);
  click(window->Form(), footer.lbllike);
  // The version label has no action, so this click changes neither count.
  click(window->Form(), footer.lblver);
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(likes, 1);

  // The link drawn where it now is: blue text pixels in its rectangle.
  auto linkDrawn = [&] {
    // Counts pixels in the link's cached rectangle whose blue exceeds red by more than 60; more
    // than 20 such pixels means the blue link text is drawn where the layout now puts it.
    const ddui::TRect r = footer.lbllike->CachedRect();
    int blue = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const std::uint32_t p = window->Form().Surface().Pixel(x, y);
        blue += (p & 0xFF) > ((p >> 16) & 0xFF) + 60 ? 1 : 0;
      }
    return blue > 20;
  };
  EXPECT_TRUE(linkDrawn());
  // Maximised over the screen's work area, then restored.
  window->Form().Maximize();
  const ddui::TDDUIForm &form = window->Form();
  // A maximised height equal to the restored 561 would prove nothing about the footer moving.
  ASSERT_NE(form.Height(), 561);
  EXPECT_EQ(footer.lblver->Top(), form.Height() - 29);
  EXPECT_EQ(footer.lbllike->Left() + footer.lbllike->Width(), form.Width() - 12);
  // The page keeps a 14-pixel margin in width and 101 in height: 880 - 14 = 866 and 561 - 101 =
  // 460 when restored.
  EXPECT_EQ(window->Home()->Width(), form.Width() - 14) << "the page fills Pnlwork";
  EXPECT_EQ(window->Home()->Height(), form.Height() - 101);
  EXPECT_TRUE(linkDrawn()) << "maximised";
  window->Form().Restore();
  EXPECT_EQ(footer.lblver->Top(), 532);
  EXPECT_EQ(window->Home()->Height(), 460);
  EXPECT_TRUE(linkDrawn()) << "restored";
  // Narrowed by a drag on its right edge.
  platform::Window &w = window->Form().Window();
  // Grabs the right border a few pixels inside the window and drags it left; the assertion pins
  // the new width at 800.
  const platform::Point edge{form.Width() - 3, 65}, narrower{800 - 6, 65};
  platform::sendMouseMove(w, edge);
  platform::sendMousePress(w, edge);
  platform::sendMouseMove(w, narrower, platform::modLeftButton);
  platform::sendMouseRelease(w, narrower);
  ASSERT_EQ(form.Width(), 800);
  EXPECT_EQ(footer.lbllike->Left() + footer.lbllike->Width(), 800 - 12);
  EXPECT_TRUE(linkDrawn()) << "resized";
}

TEST_F(MainWindowTest, HomePageLabelsSitAroundThePictures) {
  const Tfrmhome &home = *window->Home();
  // The restored home page is 866x460, and the label positions below hold for that size.
  ASSERT_EQ(home.Width(), 866);
  ASSERT_EQ(home.Height(), 460);
  struct Case {
    ddui::TDDUILabel *label;
    TRect bounds;
    const char *text;
  } cases[] = {{home.LblHint, TRect::fromSize(103, 26, 660, 25),
                "Please click your play device icon below or drag your video(s) to it."},
               {home.lblmobile, TRect::fromSize(103, 241, 200, 25), "Mobile Device"},
               {home.lblpad, TRect::fromSize(333, 241, 200, 25), "Pad Device"},
               {home.lblpc, TRect::fromSize(563, 241, 200, 25), "PC Device"}};
  for (const Case &c : cases) {
    EXPECT_EQ(Bounds(c.label), c.bounds) << c.text;
    EXPECT_EQ(c.label->Caption(), c.text);
  }
  // The hint is one point larger than the device labels.
  EXPECT_EQ(home.LblHint->Font.pointSize, home.lblpc->Font.pointSize + 1);
}

// Two files the engine cannot open in one batch: one box each, in order, each naming its file,
// although the second notice arrives while the first box is up.
TEST_F(MainWindowTest, EachUnreadableFileGetsItsOwnBox) {
  // Two files with text content the engine cannot open, and one real clip placed between them.
  const std::string a = dir.write("a.mp4", "not a video"), b = dir.write("b.mkv", "nor this");
  const std::string good = clip("good.mp4", 1);
  window->AddFiles({a, good, b}, 1);
  // Waits up to 30 seconds for two boxes, then serves events 300 ms more so a stray third box
  // would show up.
  ASSERT_TRUE(serveUntil([&] { return boxes.size() >= 2; }, 30s));
  serveUntil([] { return false; }, 300ms);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Can't add File:" + a + " (not a media file, or a damaged one)");
  EXPECT_EQ(boxes[1].text, "Can't add File:" + b + " (not a media file, or a damaged one)");
  // Only the good clip becomes a task, with the device number passed to AddFiles.
  EXPECT_EQ(taskPage().Tasks.Count(), 1);
  EXPECT_EQ(taskPage().Tasks.Task(0).Device, 1);
}

// The import dialog while a batch runs: counts and names each file with the animation running,
// and its Cancel button stops the batch before the next file.
TEST_F(MainWindowTest, ImportDialogCountsNamesAndCancelStopsTheBatch) {
  const std::string one = clip("trip.mp4", 1);
  std::vector<std::string> files;
  // 60 hard links to one clip give 60 file names without 60 copies of the data.
  for (int i = 0; i < 60; ++i) {
    files.push_back(dir.file("trip " + std::to_string(i) + ".mp4"));
    std::filesystem::create_hard_link(one, files.back());
  }
  // The import worker is held in the third file until Cancel has been clicked, so the batch
  // cannot end before the click however fast the machine reads.
  test::Gate third;
  std::atomic<int> probed = 0;
  window->ShowPage(pgConverting); // the page, and its converter, are made on first use
  taskPage().Converter.OnThumbReady = [&](TConverter *, TTaskItem *) {
    // Called once per thumbnail; at the third, pass() holds the worker until open() in the watcher
    // releases it.
    if (++probed == 3)
      third.pass();
  };
  int doneAtCancel = -1;
  std::string hintAtCancel, nameAtCancel;
  bool spinning = false;
  platform::Timer watcher([&] {
    TFrmLoad *dialog = window->LoadDialog();
    // Acts only once, and only after at least two files are done, so the count and the name are
    // both past the first file.
    if (!dialog || doneAtCancel >= 0 || dialog->Done < 2)
      return;
    doneAtCancel = dialog->Done;
    hintAtCancel = dialog->lblhint->Caption();
    nameAtCancel = dialog->lblname->Caption();
    spinning = dialog->DDUIAnimator1->Status() == ddui::TAniStatus::TaRuning;
    click(dialog->Form(), dialog->BtnCancel);
    // Released after Cancel, so the worker resumes and sees the batch cancelled.
    third.open();
  });
  // The timer's ticks run while AddFiles is busy, and AddFiles returns only once the batch has
  // ended.
  watcher.start(1);
  window->AddFiles(files, 2);
  watcher.stop();
  ASSERT_GE(doneAtCancel, 2);
  EXPECT_EQ(hintAtCancel, "Load Video Files (" + std::to_string(doneAtCancel) + "/60)");
  // With Done = 2 the name shown is "trip 1.mp4": the name follows the count, one behind it.
  EXPECT_EQ(nameAtCancel, "trip " + std::to_string(doneAtCancel - 1) + ".mp4");
  EXPECT_TRUE(spinning);
  // Steps posted before the click may still be on their way, so only the end is certain.
  EXPECT_GE(taskPage().Tasks.Count(), doneAtCancel) << "the file being read is finished";
  EXPECT_LT(taskPage().Tasks.Count(), 60) << "the batch stopped";
  // After Cancel the load dialog is gone and the page is no longer busy.
  EXPECT_EQ(window->LoadDialog(), nullptr);
  EXPECT_FALSE(taskPage().Busy());
}

TEST_F(MainWindowTest, QuestionsAreAskedInTheSkinnedBoxWithTheLanguagesButtons) {
  std::vector<std::string> buttons;
  // Called while the box is up; it records the box and clicks No, whose answer ShowMessageBox
  // returns.
  window->OnMessageBoxShown = [&](const TShownBox &box) {
    boxes.push_back({box.Text, box.Caption, box.Kind, box.Icon});
    buttons = {box.Form.YesButton()->Caption, box.Form.NoButton()->Caption};
    // A Yes/No box has no Ok button.
    EXPECT_EQ(box.Form.OkButton(), nullptr);
    EXPECT_TRUE(box.Form.Showing());
    click(box.Form, box.Form.NoButton());
  };
  EXPECT_EQ(window->ShowMessageBox("Remove?", "Warning", kMbYesNo, kIconWarning), kIdNo);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Yes", "No"}));
  window->OnMessageBoxShown = [&](const TShownBox &box) { click(box.Form, box.Form.YesButton()); };
  EXPECT_EQ(window->ShowMessageBox("Remove?", "Warning", kMbYesNo, kIconWarning), kIdYes);
}

// A language with every text of the window changed, and another font.
constexpr const char *kTestLanguage = R"([Lang]
NativeLanguage=Testisch
[Translation]
DefaultFont=DejaVu Serif
DefaultFontSize=11
CurVer=Fassung:
FrmQMXMain.BtnTabHome.caption=Start
FrmQMXMain.Btntabconvert.caption=Umwandeln
FrmQMXMain.Btntabfile.caption=Dateien
FrmQMXMain.BtnTabHome.hint=Zur Startseite
FrmQMXMain.lblcheckver.Caption=Neue Version suchen
FrmQMXMain.lbllike.Caption=Gefällt mir
frmhome.lblhint.caption=Klicken Sie auf Ihr Gerät.
frmhome.lblmobile.caption=Handy
frmhome.lblpad.caption=Tafel
frmhome.lblpc.caption=Rechner
[GUI]
ButtonYes=Ja
ButtonNo=Nein
ButtonOK=Gut
ButtonMinimize=Verkleinern
)";

// Adds a folder for a test language file; TearDown loads English again from the app's resources
// before the base teardown, so a test that switched language ends on English.
class LanguageSwitchTest : public MainWindowTest {
protected:
  test::TempDir resources;
  std::string lang = "English";

  void TearDown() override {
    i18n::LoadLanguage(state.ResourceDir, "English", lang);
    MainWindowTest::TearDown();
  }
  void switchTo(const std::string &dirWithLanguages, const std::string &name) {
    // A fatal assertion in this helper only returns from switchTo; the calling test goes on
    // running.
    ASSERT_EQ(i18n::LoadLanguage(dirWithLanguages, name, lang), i18n::LoadResult::Loaded);
  }
};

TEST_F(LanguageSwitchTest, EveryTextOfTheOpenWindowChangesAtOnce) {
  // One task makes the Converting tab read "Converting (1)", so the test can see whether the count
  // survives translation.
  window->AddFiles({clip("one.mp4", 1)}, 0);
  ASSERT_EQ(window->TabText(pgConverting), "Converting (1)");
  window->SelectTab(pgHome);
  Tfrmhome &home = *window->Home();
  // Samples every second column of the hint label's rectangle, so the drawing before and after the
  // switch can be compared.
  const auto hintPixels = [&] {
    std::vector<std::uint32_t> row;
    const TRect r = home.LblHint->CachedRect();
    const ddui::TDduiSurface &s = window->Form().Surface();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; x += 2)
        row.push_back(s.Pixel(x, y));
    return row;
  };
  const auto before = hintPixels();

  // The file is written as UTF-16 LE with a byte-order mark, in the Languages folder under the
  // directory passed to LoadLanguage.
  resources.write("Languages/Testisch.ini",
                  app::encodeText(kTestLanguage, app::TextEncoding::Utf16LeBom));
  switchTo(resources.path().string() + "/", "Testisch");

  TMainTabs &tabs = window->Tabs();
  TMainFooter &footer = window->Footer();
  EXPECT_EQ(window->TabText(pgHome), "Start");
  EXPECT_EQ(window->TabText(pgConverting), "Umwandeln (1)") << "the count stays";
  EXPECT_EQ(window->TabText(pgFile), "Dateien");
  EXPECT_EQ(tabs.BtnTabHome->Hint, "Zur Startseite");
  EXPECT_EQ(footer.lblver->Caption(), "Fassung:" + state.VersionText);
  EXPECT_EQ(footer.lblcheckver->Caption(), "Neue Version suchen");
  EXPECT_EQ(footer.lbllike->Caption(), "Gefällt mir");
  EXPECT_EQ(home.LblHint->Caption(), "Klicken Sie auf Ihr Gerät.");
  EXPECT_EQ(home.lblmobile->Caption(), "Handy");
  EXPECT_EQ(home.lblpad->Caption(), "Tafel");
  EXPECT_EQ(home.lblpc->Caption(), "Rechner");
  EXPECT_EQ(window->Form().BtnMinHint, "Verkleinern");
  // BtnCloseHint has no key in the file, so it keeps the English "Close".
  EXPECT_EQ(window->Form().BtnCloseHint, "Close") << "a key the file lacks keeps its default";
  // DefaultFont and DefaultFontSize reach labels, links and both fonts of the message box.
  for (const ddui::TDduiFont *font : {&home.lblpc->Font, &footer.lbllike->FontOver,
                                      &window->msgbx1.FontMsg, &window->msgbx1.FontBtn}) {
    EXPECT_EQ(font->family, "DejaVu Serif");
    EXPECT_EQ(font->pointSize, 11);
  }
  // The hint keeps its one point over the default: 11 + 1 = 12.
  EXPECT_EQ(home.LblHint->Font.pointSize, 12);
  EXPECT_EQ(tabs.BtnTabFile->FontSelect.pointSize, 11);
  EXPECT_TRUE(tabs.BtnTabFile->FontSelect.bold) << "the tabs keep their own style";
  // The hint label is drawn again at once, without a repaint event from the test.
  EXPECT_NE(hintPixels(), before) << "the window shows the new texts without another event";

  std::vector<std::string> buttons;
  window->OnMessageBoxShown = [&](const TShownBox &box) {
    buttons = {box.Form.YesButton()->Caption, box.Form.NoButton()->Caption};
    click(box.Form, box.Form.YesButton());
  };
  // The box's buttons take their captions from the [GUI] section: Ja and Nein.
  EXPECT_EQ(window->ShowMessageBox("?", "?", kMbYesNo, kIconQuestion), kIdYes);
  EXPECT_EQ(buttons, (std::vector<std::string>{"Ja", "Nein"}));
}

TEST_F(LanguageSwitchTest, AHiddenHomePageTakesTheLanguageWhenShownAgain) {
  resources.write("Languages/Testisch.ini",
                  app::encodeText(kTestLanguage, app::TextEncoding::Utf16LeBom));
  switchTo(resources.path().string() + "/", "Testisch");
  window->SelectTab(pgConverting);
  // Back to English while the home page is hidden; the page must pick up the texts only when shown
  // again.
  switchTo(state.ResourceDir, "English");
  EXPECT_EQ(window->TabText(pgHome), "Home");
  window->SelectTab(pgHome);
  EXPECT_EQ(window->Home()->lblmobile->Caption(), "Mobile Device");
}

TEST(LanguageMissingBox, ShowsTheFixedMessageWithOneOkButton) {
  std::vector<std::string> seen;
  // The callback runs while the box is shown; clicking Ok closes it so the call can return.
  ShowLanguageMissing(TARVO_APP_DIR "/skins", [&](const TShownBox &box) {
    seen = {box.Caption, box.Text};
    EXPECT_EQ(box.Kind, kMbOk);
    EXPECT_EQ(box.Icon, kIconError);
    EXPECT_EQ(box.Form.YesButton(), nullptr);
    ASSERT_NE(box.Form.OkButton(), nullptr);
    click(box.Form, box.Form.OkButton());
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Error", i18n::kLanguageMissingMessage}));
}

} // namespace
} // namespace tarvo::app
