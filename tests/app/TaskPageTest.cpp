// The task page of the main window, driven with the pointer on Qt's offscreen platform.
#include "tests/app/MainWindowFixture.h"

#include "Controls/DDUI/DDUIButtonFace.h"
#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIScrollBar.h"
#include "app/FrmPreview.h"
#include "platform/SyntheticInput.h"
#include "tests/app/DialogDriver.h"

#include <map>
#include <regex>

namespace tarvo::app {
namespace {

using ddui::TDduiControl;
namespace fs = std::filesystem;

// Every test starts on the Converting tab, after the window has been served for 100 ms.
class TaskPageTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window->SelectTab(pgConverting);
    settle(100ms);
  }

  // Serves the window and the engine for a while.
  void settle(std::chrono::milliseconds time) {
    // Runs serveUntil until the deadline passes, so window events and engine callbacks arriving
    // meanwhile are processed; serveUntil's result is not checked here.
    const auto end = std::chrono::steady_clock::now() + time;
    serveUntil([&] { return std::chrono::steady_clock::now() > end; });
  }

  TFrmTask &page() { return taskPage(); }
  TTaskBar &bar() { return *page().DDUIPanel1; }
  platform::Window &win() { return window->Form().Window(); }

  // ToTopLayer turns control-local coordinates into window coordinates, which both the synthetic
  // pointer events and countPixels use.
  platform::Point at(TDduiControl *control, int x, int y) {
    ddui::TPoint p = control->ToTopLayer({x, y});
    return {p.x, p.y};
  }
  platform::Point centre(TDduiControl *control) {
    return at(control, control->Width() / 2, control->Height() / 2);
  }
  // A point of an entry, x from the list's left, y from the entry's top.
  platform::Point entryPoint(int index, int x, int y) {
    // ItemRect is in the list's own coordinates, so the entry's top is added before the point is
    // converted through the list.
    return at(page().lvtask, x, page().lvtask->Items(index)->ItemRect.top + y);
  }
  int entryRight(int index) { return page().lvtask->Items(index)->ItemRect.right; }

  void press(platform::Point p) {
    // The pointer is moved to p before the press, so that the press lands where the pointer
    // already is.
    platform::sendMouseMove(win(), p);
    platform::sendMousePress(win(), p);
  }
  void release(platform::Point p) {
    // The move is sent with the left button held, as a drag delivers it. A release away from the
    // press point therefore arrives after a dragged move, which the release-away case in
    // EntryButtonsHighlightExplainThemselvesAndRunOnRelease uses.
    platform::sendMouseMove(win(), p, unsigned(platform::modLeftButton));
    platform::sendMouseRelease(win(), p);
    settle(50ms); // an entry's button runs after the pointer event
  }
  void click(platform::Point p) {
    press(p);
    release(p);
  }
  void click(TDduiControl *control) { click(centre(control)); }
  void rightClick(platform::Point p) {
    // Unlike click, this does not settle; callers check menu.Showing() straight after.
    platform::sendMouseMove(win(), p);
    platform::sendMousePress(win(), p, platform::MouseButton::Right);
    platform::sendMouseRelease(win(), p, platform::MouseButton::Right);
  }
  // Chooses an item of the open list menu.
  void choose(int index) {
    // Clicks the item on the menu's first level (level 0).
    clickMenuEntry(page().pmtask, 0, page().pmtask.Items(index));
    settle(50ms);
  }

  // Pixels of the window in a rectangle (logical = device on the offscreen screen) that match.
  int countPixels(ddui::TRect r, const std::function<bool(int red, int green, int blue)> &match) {
    // The rectangle is clipped to the surface. Each pixel is read as 0xAARRGGBB: red from bits 16
    // to 23, green from 8 to 15, blue from 0 to 7. For example, 0xFFE07820 gives red 224, green
    // 120 and blue 32, which orange accepts.
    const ddui::TDduiSurface &s = window->Form().Surface();
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, s.Height()); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, s.Width()); ++x) {
        const std::uint32_t p = s.Pixel(x, y);
        n += match(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)) ? 1 : 0;
      }
    return n;
  }
  // orange and dark are bands rather than exact colours, so the counts do not hang on a single
  // shade.
  static bool orange(int r, int g, int b) { return r > 200 && g > 80 && g < 150 && b < 60; }
  static bool dark(int r, int g, int b) { return r < 90 && g < 90 && b < 90; }

  // A window rectangle from list coordinates.
  ddui::TRect listRect(int left, int top, int right, int bottom) {
    // Both corners go through the list, so the rectangle is in window coordinates, as countPixels
    // expects.
    const platform::Point a = at(page().lvtask, left, top), b = at(page().lvtask, right, bottom);
    return {a.x, a.y, b.x, b.y};
  }

  // The tasks Convert Settings was opened for; the dialog itself stays shut.
  std::vector<const TTaskItem *> configured;
  // The stub records each task by address, so tests can compare against &page().Tasks.Task(i), and
  // returns false.
  void addTwoEntriesRecordingSettings() {
    addFiles({clip("a.mp4", 1), clip("b.mp4", 1)});
    page().ConfigSetDialog = [this](TTaskItem &task) {
      configured.push_back(&task);
      return false;
    };
  }

  void addFiles(const std::vector<std::string> &files, std::uint8_t device = 0) {
    window->AddFiles(files, device);
    // AddFiles has not finished when it returns. The page is served until it is no longer Busy,
    // and the test stops if serveUntil gives up.
    ASSERT_TRUE(serveUntil([&] { return !page().Busy(); }));
  }
  bool waitConverting(int index) {
    return serveUntil([&] {
      // Count is checked first, so that Task(index) is never asked for before that task exists.
      return page().Tasks.Count() > index && page().Tasks.Task(index).Status == tsConverting;
    });
  }

  // Where the keyboard is: the focused control, and on the list the entry's button that has it.
  std::string keyboardAt() {
    // Only on the list does the answer differ from a control's Name. There FocusPart tells the
    // Watermark or Settings button apart, and any other part counts as the entry itself.
    const TDduiControl *focused = window->Form().FocusedControl();
    if (!focused)
      return "nothing";
    if (focused != page().lvtask)
      return focused->Name;
    switch (page().FocusPart()) {
    case TRowPart::Watermark:
      return "entry's Watermark";
    case TRowPart::Settings:
      return "entry's Settings";
    default:
      return "entry";
    }
  }
  void key(int key, unsigned modifiers = 0) {
    platform::sendKey(win(), key, modifiers, "");
    settle(30ms); // an entry's button runs after the key
  }
  void tab(bool backwards = false) {
    key(platform::keyTab, backwards ? unsigned(platform::modShift) : 0u);
  }
  // Tabs until the keyboard is at the place; false when a round of the page does not reach it.
  bool tabTo(const std::string &place) {
    // At most 12 presses, one more than the 11 places of the page's round listed in
    // TabAndShiftTabVisitEveryButtonOfThePageInTheOrderSeen, so one full round is tried from
    // wherever the keyboard is.
    for (int i = 0; i < 12 && keyboardAt() != place; ++i)
      tab();
    return keyboardAt() == place;
  }
  int focusRingPixels(ddui::TRect r) {
    // Rebuilds each pixel as an opaque colour (alpha 0xFF) and compares it exactly with
    // kFocusColour, so only pixels in exactly the focus colour count.
    return countPixels(r, [](int red, int green, int blue) {
      return std::uint32_t(0xFF000000u | unsigned(red) << 16 | unsigned(green) << 8 |
                           unsigned(blue)) == ddui::kFocusColour;
    });
  }

  // folder stands for both EdtFolder and BtnSetfolder, and glyph is BtnAction's Imgindex.
  struct Bar {
    bool action, stop, add, folder;
    std::string caption;
    int glyph;
  };
  void expectBar(const Bar &want, const char *when) {
    EXPECT_EQ(bar().BtnAction->Enabled(), want.action) << when;
    EXPECT_EQ(bar().BtnStop->Enabled(), want.stop) << when;
    EXPECT_EQ(bar().btnadd->Enabled(), want.add) << when;
    EXPECT_EQ(bar().EdtFolder->Enabled(), want.folder) << when;
    EXPECT_EQ(bar().BtnSetfolder->Enabled(), want.folder) << when;
    EXPECT_EQ(bar().BtnAction->Caption(), want.caption) << when;
    EXPECT_EQ(bar().BtnAction->Imgindex, want.glyph) << when;
  }
};

TEST_F(TaskPageTest, AnEmptyListShowsTheDropPictureAndNothingToConvert) {
  // An empty list disables Convert and Stop while adding and the folder stay available. The glyph
  // is 0 here, not kActionGlyphConvert.
  expectBar({false, false, true, true, "Convert", 0}, "empty");
  const int w = page().lvtask->Width(), h = page().lvtask->Height();
  // x0 and y0 are the top-left of a 120 px square centred in the list, and both regions are placed
  // from it. For example, a 600 x 400 list gives x0 240 and y0 140, so the picture region spans
  // rows 100 to 220 and the text line spans rows 240 to 260.
  const int x0 = (w - 120) / 2, y0 = (h - 120) / 2;
  const ddui::TRect picture = listRect(x0, y0 - 40, x0 + 120, y0 + 80);
  const ddui::TRect text = listRect(10, y0 + 100, w - 10, y0 + 120);
  EXPECT_GT(countPixels(picture, orange), 50) << "the drop picture's arrow";
  EXPECT_GT(countPixels(text, dark), 30) << "Please Drag File to list";

  addFiles({clip("one.mp4", 1)});
  ASSERT_EQ(page().Tasks.Count(), 1);
  expectBar({true, false, true, true, "Convert", 0}, "one waiting task");
  // Both counts must drop to zero, so the picture and its text are gone once the list has an
  // entry.
  EXPECT_EQ(countPixels(picture, orange), 0) << "an entry in the list: no drop picture";
  EXPECT_EQ(countPixels(text, dark), 0);
  EXPECT_GT(countPixels(listRect(140, 16, 400, 36), dark), 30) << "the entry's title";
}

TEST_F(TaskPageTest, ALongListShowsItsScrollBar) {
  const std::string first = clip("first.mp4", 1);
  std::vector<std::string> files{first};
  // Seven copies of the first clip make eight entries, which the test expects to be more than the
  // list can show at once.
  for (int i = 1; i < 8; ++i) {
    files.push_back(dir.file("copy" + std::to_string(i) + ".mp4"));
    fs::copy_file(first, files.back());
  }
  addFiles(files);
  ASSERT_TRUE(page().lvtask->VerticalBarShowing());
  // BoundsRect is taken in list coordinates, which is why it goes through listRect.
  const ddui::TRect bar = page().lvtask->VerticalBar()->BoundsRect();
  // Any pixel not close to white counts towards the thumb.
  auto shaded = [](int r, int g, int b) { return r < 230 && g < 230 && b < 235; };
  EXPECT_GT(countPixels(listRect(bar.left, bar.top, bar.right, bar.bottom), shaded), 50)
      << "the thumb is drawn";
}

TEST_F(TaskPageTest, TheBarFollowsConvertPauseResumeAndStopLeavesNothingBehind) {
  const std::string first = clip("first.mp4", 6, "640x480"), second = clip("second.mp4", 1);
  const std::string before = test::readFile(first);
  addFiles({first, second});
  // A short progress interval, so that progress reports reach the page often during the test.
  page().Converter.Encoder->SetProgressInterval(100);

  // Once converting, the same button toggles between Pause and Resume, and adding and the folder
  // are disabled until Stop.
  click(bar().BtnAction);
  expectBar({true, true, false, false, "Pause", kActionGlyphPause}, "converting");
  ASSERT_TRUE(waitConverting(0));
  click(bar().BtnAction);
  EXPECT_EQ(page().Converter.State, csPaused);
  expectBar({true, true, false, false, "Resume", kActionGlyphConvert}, "paused");
  click(bar().BtnAction);
  EXPECT_EQ(page().Converter.State, csConverting);
  expectBar({true, true, false, false, "Pause", kActionGlyphPause}, "resumed");

  click(bar().BtnStop);
  // After Stop, the caption colour is kCaptionBrown again, nothing is left in out, and the first
  // task is back to waiting.
  expectBar({true, false, true, true, "Convert", kActionGlyphConvert}, "stopped");
  EXPECT_EQ(bar().BtnAction->FontNormal.color, kCaptionBrown);
  EXPECT_TRUE(fs::is_empty(dir.file("out"))) << "no partial output";
  EXPECT_EQ(test::readFile(first), before) << "the source is untouched";
  ASSERT_EQ(page().Tasks.Count(), 2);
  EXPECT_EQ(page().Tasks.Task(0).Status, tsWaiting);

  // Convert again: from the first task, under the first task's name.
  click(bar().BtnAction);
  ASSERT_TRUE(waitConverting(0));
  EXPECT_EQ(page().Tasks.Task(0).Source.FileName, first);
  // Tasks leave the list as they finish; each output is written to out under its source name plus
  // "_(new)".
  ASSERT_TRUE(serveUntil([&] { return page().Tasks.Count() == 0 && !page().Busy(); }));
  EXPECT_TRUE(fs::exists(dir.file("out/first_(new).mp4")));
  EXPECT_TRUE(fs::exists(dir.file("out/second_(new).mp4")));
  // Convert is disabled because the list is empty, but the glyph stays kActionGlyphConvert rather
  // than the 0 of a list that was never used.
  expectBar({false, false, true, true, "Convert", kActionGlyphConvert}, "batch done");
}

TEST_F(TaskPageTest, AFailedTaskShowsItsErrorLineAndStays) {
  const std::string source = clip("gone.mp4", 1);
  addFiles({source});
  // The source is removed after it was added, so its conversion fails; the test waits for the
  // task's ErrorText.
  fs::remove(source);
  click(bar().BtnAction);
  ASSERT_TRUE(
      serveUntil([&] { return !page().Busy() && !page().Tasks.Task(0).ErrorText.empty(); }));
  ASSERT_EQ(page().Tasks.Count(), 1) << "a failed task stays in the list";
  // These rectangles lie in the first entry: the error mark is at x 430 to 445, its text starts at
  // x 447, and the band below the text holds no orange.
  EXPECT_GT(countPixels(listRect(447, 35, 730, 55), orange), 10) << "the orange error text";
  EXPECT_GT(countPixels(listRect(430, 35, 445, 50), orange), 60) << "the error mark";
  EXPECT_EQ(countPixels(listRect(447, 60, 730, 92), orange), 0) << "only on its line";
  expectBar({true, false, true, true, "Convert", kActionGlyphConvert}, "after the failure");
}

TEST_F(TaskPageTest, EntryButtonsHighlightExplainThemselvesAndRunOnRelease) {
  const std::string source = clip("clip.mp4", 1);
  addFiles({source});
  std::vector<std::string> opened;
  int settings = 0, watermark = 0;
  // The stubs replace the desktop opener and both dialogs, so each click is counted without
  // leaving the test.
  page().OpenWithDesktop = [&](const std::string &target) {
    opened.push_back(target);
    return true;
  };
  page().ConfigSetDialog = [&](TTaskItem &task) {
    EXPECT_EQ(&task, &page().Tasks.Task(0));
    ++settings;
    return false;
  };
  page().WatermarkDialog = [&](TTaskItem &) {
    ++watermark;
    return false;
  };

  // The button points are measured from the entry's right edge R, so they hold at any list width.
  // Play is on the thumbnail, at a fixed offset from the left.
  const int R = entryRight(0);
  struct Case {
    TRowPart part;
    platform::Point point;
    const char *hint;
  } cases[] = {{TRowPart::Play, entryPoint(0, 70, 46), "Play Video"},
               {TRowPart::Settings, entryPoint(0, R - 58, 45), "Settings"},
               {TRowPart::Watermark, entryPoint(0, R - 107, 45), "WaterMark"},
               {TRowPart::Close, entryPoint(0, R - 11, 10), "Close Task"}};
  for (const Case &c : cases) {
    // Only moves are sent, so the hot part and the hint follow the pointer without running
    // anything.
    platform::sendMouseMove(win(), c.point);
    EXPECT_EQ(page().HotPart(), c.part) << c.hint;
    EXPECT_EQ(win().hintText(), c.hint);
  }
  platform::sendMouseMove(win(), entryPoint(0, 300, 85));
  EXPECT_EQ(page().HotPart(), TRowPart::None);
  EXPECT_EQ(win().hintText(), "");

  // Released away from the button: nothing runs.
  press(cases[1].point);
  EXPECT_EQ(page().PressedPart(), TRowPart::Settings);
  release(entryPoint(0, 300, 85));
  EXPECT_EQ(settings, 0);

  click(cases[0].point);
  click(cases[1].point);
  click(cases[2].point);
  // Play opens the source file itself through the desktop opener.
  EXPECT_EQ(opened, std::vector<std::string>{source});
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(watermark, 1);

  // With kIdNo the confirmation box is shown and recorded in boxes, and the entry stays.
  answer = kIdNo;
  click(cases[3].point);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you sure you want to remove this entry?");
  EXPECT_EQ(boxes[0].kind, kMbYesNo);
  EXPECT_EQ(page().Tasks.Count(), 1);
  answer = kIdYes;
  platform::sendMouseMove(win(), cases[3].point);
  click(cases[3].point);
  EXPECT_EQ(page().Tasks.Count(), 0);
  // Once the list is empty, the tab reads just "Converting".
  EXPECT_EQ(window->TabText(pgConverting), "Converting");
}

TEST_F(TaskPageTest, TheListMenuActsOnTheEntryItWasOpenedOn) {
  addTwoEntriesRecordingSettings();
  ddui::TDDUIPopupMenu &menu = page().pmtask;
  // Indexes used below: 0 is Add, 2 WaterMark, 3 Convert Settings, 5 Preview; 1 and 4 are
  // separators.
  const char *captions[] = {"Add a video..", "-", "WaterMark", "Convert Settings", "-", "Preview"};
  ASSERT_EQ(menu.Count(), 6);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(menu.Items(i)->Caption(), captions[i]);

  // A right-click on the second entry makes the menu act on that entry. Preview is disabled
  // because the entry is only waiting.
  rightClick(entryPoint(1, 300, 50));
  ASSERT_TRUE(menu.Showing());
  EXPECT_TRUE(menu.Items(0)->Enabled);
  EXPECT_TRUE(menu.Items(2)->Enabled);
  EXPECT_TRUE(menu.Items(3)->Enabled);
  EXPECT_FALSE(menu.Items(5)->Enabled) << "no preview of a waiting entry";
  choose(3);
  EXPECT_FALSE(menu.Showing());
  EXPECT_EQ(configured, std::vector<const TTaskItem *>{&page().Tasks.Task(1)});

  // 20 px above the list's bottom no entry lies under the pointer, so WaterMark and Settings are
  // disabled, and choosing Settings records nothing.
  rightClick(at(page().lvtask, 300, page().lvtask->Height() - 20));
  ASSERT_TRUE(menu.Showing());
  EXPECT_TRUE(menu.Items(0)->Enabled);
  EXPECT_FALSE(menu.Items(2)->Enabled) << "no entry under the pointer";
  EXPECT_FALSE(menu.Items(3)->Enabled);
  choose(3);
  EXPECT_EQ(configured.size(), 1u);
  menu.CloseMenu(true);

  int asked = 0;
  // Add works from any entry's menu. The stub returns no files, so nothing is added.
  page().ChooseFiles = [&] {
    ++asked;
    return std::vector<std::string>{};
  };
  rightClick(entryPoint(0, 300, 50));
  choose(0);
  EXPECT_EQ(asked, 1) << "Add a video.. shows the file dialog";
}

// By the Menu key or Shift+F10 the menu opens under the keyboard's entry, not at the pointer,
// and acts on that entry.
TEST_F(TaskPageTest, TheMenuKeysOpenTheListMenuForTheEntryTheKeyboardIsOn) {
  addTwoEntriesRecordingSettings();
  ddui::TDDUIPopupMenu &menu = page().pmtask;
  ddui::TDDUIListView &list = *page().lvtask;
  const std::pair<int, unsigned> keys[] = {{platform::keyApps, 0u},
                                           {platform::keyF10, unsigned(platform::modShift)}};
  for (const auto &[menuKey, modifiers] : keys) {
    SCOPED_TRACE(menuKey);
    // Focus is cleared so that Tab starts the page's order from its first place. End makes the
    // last entry current, and the pointer is left over the first entry so that a menu placed at
    // the pointer would be caught.
    window->Form().SetFocusedControl(nullptr);
    ASSERT_TRUE(tabTo("entry"));
    key(platform::keyEnd);
    ASSERT_EQ(list.CurrentItem(), list.Items(1));
    platform::sendMouseMove(win(), entryPoint(0, 300, 50));
    key(menuKey, modifiers);
    ASSERT_TRUE(menu.Showing());
    const ddui::TRect second = list.Items(1)->ItemRect;
    // Expected top-left: 8 px in from the second entry's left, at its bottom edge, mapped to
    // screen coordinates.
    const platform::Point under = win().mapToGlobal(at(&list, second.left + 8, second.bottom));
    const ddui::TRect shown = menu.LevelForm(0)->Window().geometry();
    EXPECT_EQ((platform::Point{shown.left, shown.top}), under);
    EXPECT_EQ(menu.Level(0).Hot, menu.Items(0));
    key(platform::keyDown); // past the separator
    EXPECT_EQ(menu.Level(0).Hot, menu.Items(2));
    // The second Down reaches Convert Settings, so Return runs it for the second entry and adds
    // that entry to configured.
    key(platform::keyDown);
    key(platform::keyReturn);
    EXPECT_FALSE(menu.Showing());
    EXPECT_EQ(keyboardAt(), "entry");
    // The second opening is closed by Escape, which runs nothing, so each key adds one record: two
    // in all.
    key(menuKey, modifiers);
    key(platform::keyEscape);
    EXPECT_FALSE(menu.Showing());
    key(platform::keyUp);
    EXPECT_EQ(list.CurrentItem(), list.Items(0)) << "the keys are back on the list";
  }
  EXPECT_EQ(configured,
            (std::vector<const TTaskItem *>{&page().Tasks.Task(1), &page().Tasks.Task(1)}));
}

TEST_F(TaskPageTest, ConvertingEntriesOfferOnlyWhatIsSafe) {
  addFiles({clip("long.mp4", 6, "640x480")});
  int settings = 0;
  page().ConfigSetDialog = [&](TTaskItem &) {
    ++settings;
    return false;
  };
  page().Converter.Encoder->SetProgressInterval(100);
  click(bar().BtnAction);
  ASSERT_TRUE(waitConverting(0));
  const int R = entryRight(0);
  // The point of the close button shows no hot part while the task converts.
  platform::sendMouseMove(win(), entryPoint(0, R - 11, 10));
  EXPECT_EQ(page().HotPart(), TRowPart::None) << "no close button while converting";
  int played = 0;
  // The stub counts every call and returns true; the count must stay 0 because a converting
  // thumbnail opens the preview instead.
  page().OpenWithDesktop = [&](const std::string &) { return ++played > 0; };
  platform::sendMouseMove(win(), entryPoint(0, 70, 46));
  EXPECT_EQ(page().HotPart(), TRowPart::Preview) << "the thumbnail previews, not plays";
  EXPECT_EQ(win().hintText(), "Preview");
  // A click where Settings sits does not run the dialog for a converting task.
  click(entryPoint(0, R - 58, 45));
  EXPECT_EQ(settings, 0) << "settings of a converting task";
  // Counts bluish pixels where the progress bar is drawn in the first entry.
  EXPECT_GT(countPixels(listRect(440, 35, 580, 47),
                        [](int r, int g, int b) { return b > 150 && r < 120 && g < 160; }),
            0)
      << "the progress bar";
  click(entryPoint(0, 70, 46));
  EXPECT_EQ(played, 0);
  EXPECT_NE(page().Preview(), nullptr) << "a click on the thumbnail opens the preview";
  click(bar().BtnStop);
  EXPECT_EQ(page().Preview(), nullptr) << "the preview closes with the batch";
}

// The converting entry's menu (or its thumbnail) opens the preview: the frames being encoded with
// their time in the title. Closing it mid-conversion stops only the previews; the output is
// complete.
TEST_F(TaskPageTest, ThePreviewShowsTheConvertingFramesAndClosingItLeavesTheConversionAlone) {
  addFiles({clip("watched.mp4", 8, "640x480")});
  click(bar().BtnAction);
  ASSERT_TRUE(waitConverting(0));
  rightClick(entryPoint(0, 300, 50));
  // Same indexes as the menu test: 2 WaterMark, 3 Convert Settings, 5 Preview.
  EXPECT_FALSE(page().pmtask.Items(2)->Enabled) << "no watermark while converting";
  EXPECT_FALSE(page().pmtask.Items(3)->Enabled) << "no settings while converting";
  ASSERT_TRUE(page().pmtask.Items(5)->Enabled);
  choose(5);
  ASSERT_NE(page().Preview(), nullptr);
  EXPECT_TRUE(page().Preview()->Form().TopMost());

  // Paused on a shown frame, the window holds that frame and its time.
  auto pausedOnAFrame = [&](int shownBefore) {
    EXPECT_TRUE(serveUntil(
        [&] { return !page().Preview() || page().Preview()->FramesShown() > shownBefore; }));
    click(bar().BtnAction);
    EXPECT_EQ(page().Converter.State, csPaused);
    settle(100ms); // a frame already on its way is shown
  };
  pausedOnAFrame(0);
  ASSERT_NE(page().Preview(), nullptr) << "the batch ended first";
  TFrmPreview &preview = *page().Preview();
  const ddui::TPngImage &frame = preview.imgframe->Picture();
  EXPECT_GT(frame.Width(), 100);
  // The frame is drawn at its own size, so the middle of the control shows the middle pixel of the
  // frame. The test takes the frame's first three bytes as red, green and blue.
  EXPECT_EQ(frame.Width(), preview.imgframe->Width()) << "shown at its size";
  EXPECT_EQ(frame.Height(), preview.imgframe->Height());
  const ddui::TPoint middle =
      preview.imgframe->ToTopLayer({preview.imgframe->Width() / 2, preview.imgframe->Height() / 2});
  const std::uint8_t *expected = frame.Pixel(frame.Width() / 2, frame.Height() / 2);
  const std::uint32_t shown = preview.Form().Surface().Pixel(middle.x, middle.y);
  EXPECT_EQ(shown & 0xFFFFFF,
            std::uint32_t(expected[0]) << 16 | std::uint32_t(expected[1]) << 8 | expected[2])
      << "the window shows the frame";
  const std::string firstTime = preview.Form().Caption();
  // The title holds the frame's time as HH:MM:SS.mmm.
  EXPECT_TRUE(std::regex_match(firstTime, std::regex(R"(\d\d:\d\d:\d\d\.\d\d\d)"))) << firstTime;

  // Resumes, then pauses again on a later frame.
  click(bar().BtnAction);
  pausedOnAFrame(preview.FramesShown());
  ASSERT_NE(page().Preview(), nullptr) << "the batch ended first";
  // The time is zero-padded and fixed in width, so string order is time order.
  EXPECT_GT(preview.Form().Caption(), firstTime) << "the title follows the frames";

  // Presses the preview's own caption Close button.
  test::DialogDriver previewUser(preview.Form());
  ddui::TDFButton *close = preview.Form().Button("BtnClose");
  ASSERT_NE(close, nullptr);
  previewUser.Click(close);
  EXPECT_EQ(page().Preview(), nullptr);
  // Closing the preview stops the making of previews and leaves the conversion paused.
  EXPECT_FALSE(page().Converter.Encoder->PreviewBitmap()) << "no more previews are made";
  EXPECT_EQ(page().Converter.State, csPaused);
  click(bar().BtnAction);
  ASSERT_TRUE(serveUntil([&] { return page().Tasks.Count() == 0 && !page().Busy(); }));
  const std::string output = dir.file("out/watched_(new).mp4");
  // All of the 8 s source, at the Mobile profile's 15 frames a second.
  EXPECT_NEAR(std::stod(test::probeEntry(output, "format=duration")), 8.0, 0.2);
  // 8 s at 15 frames a second is 120 frames; 119 allows one frame fewer.
  EXPECT_GE(std::stoi(test::probeEntry(output, "stream=nb_frames", "v:0")), 119);
}

// An MP3 output has no pictures: its converting entry offers no preview.
TEST_F(TaskPageTest, AConvertingMp3EntryOffersNoPreview) {
  addFiles({clip("song.mp4", 120, "64x64")});
  TTaskItem &task = page().Tasks.Task(0);
  // The device and format are set on the task itself before converting.
  task.Device = tasks::DevicePC;
  task.Format = tasks::FormatMP3;
  click(bar().BtnAction);
  ASSERT_TRUE(waitConverting(0));
  click(bar().BtnAction); // paused, so that it stays in the list
  platform::sendMouseMove(win(), entryPoint(0, 70, 46));
  EXPECT_EQ(page().HotPart(), TRowPart::None);
  rightClick(entryPoint(0, 300, 50));
  ASSERT_TRUE(page().pmtask.Showing());
  EXPECT_FALSE(page().pmtask.Items(5)->Enabled);
  page().pmtask.CloseMenu(true);
  // Calling OpenPreview directly refuses as well.
  page().OpenPreview(0);
  EXPECT_EQ(page().Preview(), nullptr);
  click(bar().BtnStop);
}

TEST_F(TaskPageTest, TheAddButtonAndDropsAddFilesOnlyWhileIdle) {
  const std::string a = clip("a.mp4", 4, "640x480"), b = clip("b.mp4", 1), c = clip("c.mp4", 1);
  int asked = 0;
  page().ChooseFiles = [&] {
    ++asked;
    return std::vector<std::string>{a};
  };
  click(bar().btnadd);
  ASSERT_TRUE(serveUntil([&] { return page().Tasks.Count() == 1 && !page().Busy(); }));
  // While idle a drop is accepted and adds a task. Once converting, a drop gets DropEffect::None
  // and the Add button shows no file dialog.
  EXPECT_NE(platform::sendDrop(win(), platform::fileDrag({b}), centre(page().lvtask)),
            platform::DropEffect::None);
  ASSERT_TRUE(serveUntil([&] { return page().Tasks.Count() == 2 && !page().Busy(); }));

  page().Converter.Encoder->SetProgressInterval(100);
  click(bar().BtnAction);
  ASSERT_TRUE(waitConverting(0));
  EXPECT_EQ(platform::sendDrop(win(), platform::fileDrag({c}), centre(page().lvtask)),
            platform::DropEffect::None);
  click(bar().btnadd);
  settle(200ms);
  EXPECT_EQ(page().Tasks.Count(), 2);
  EXPECT_EQ(asked, 1) << "no file dialog while converting";
  click(bar().BtnStop);
}

TEST_F(TaskPageTest, AChosenOutputFolderIsShownUsedAndStored) {
  fs::create_directories(dir.file("chosen"));
  // The stub answers the folder dialog with the chosen folder at once.
  page().ChooseFolder = [&] { return std::optional<std::string>(dir.file("chosen")); };
  click(bar().BtnSetfolder);
  const std::string chosen = dir.file("chosen") + "/";
  // The folder is shown with a trailing slash and stored in Config.OutPath.
  EXPECT_EQ(bar().EdtFolder->Text(), chosen);
  EXPECT_EQ(state.Config.OutPath, chosen);

  // A PC task converts to its profile's frame size (line 9 of the table: 1280x720).
  addFiles({clip("small.mp4", 1)}, 2);
  click(bar().BtnAction);
  ASSERT_TRUE(serveUntil([&] { return page().Tasks.Count() == 0 && !page().Busy(); }));
  const std::string output = chosen + "small_(new).mp4";
  EXPECT_EQ(test::probeEntry(output, "stream=width", "v:0"), "1280");
  EXPECT_EQ(test::probeEntry(output, "stream=height", "v:0"), "720");
  // Nothing is written to the default out folder.
  EXPECT_TRUE(fs::is_empty(dir.file("out")));

  // The window is destroyed before FinishApplication, then a fresh start reads the stored config;
  // an empty chooser is passed.
  window.reset();
  FinishApplication(state);
  AppState again;
  ASSERT_EQ(PrepareApplication(again, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/", {}),
            StartResult::Ready);
  EXPECT_EQ(again.Config.OutPath, chosen);
}

// The window narrowed to its minimum by its right edge moves the entries' buttons left: the error
// line and the time left stop before them (the time left moves above the bar).
TEST_F(TaskPageTest, NarrowedEntriesKeepTheirTextsClearOfTheirButtons) {
  const std::string gone = clip("gone.mp4", 1);
  addFiles({gone, clip("timed.mp4", 6, "640x480")});
  fs::remove(gone);
  // Drags the right edge from 3 px inside it to a point left of where a 763 px window's edge would
  // be, so the width stops at its minimum, which the test expects to be 763.
  const int edge = window->Form().Width() - 3;
  press({edge, 65});
  release({763 - 6, 65});
  ASSERT_EQ(window->Form().Width(), 763);

  // A TimeLeft with no warm-up, so the first progress reports already give a time left.
  page().Control->TimeLeft = TTimeLeft(&std::chrono::steady_clock::now, 10s, 0ms);
  page().Converter.Encoder->SetProgressInterval(100);
  click(bar().BtnAction);
  ASSERT_TRUE(serveUntil([&] {
    return page().Tasks.Count() == 2 && !page().Tasks.Task(0).ErrorText.empty() &&
           !page().RowLook(1).TimeLeft.empty();
  }));
  settle(50ms);
  // The left of the Watermark button, in list coordinates, is taken as where the entry's buttons
  // start. The texts must show up to 8 px before it and leave the 7 px just left of it clear.
  const int buttons = page().Tasks.Task(0).WatermarkRect.Left;
  ASSERT_LT(buttons, 730) << "the buttons moved left of where the texts would end";
  const int failed = page().lvtask->Items(0)->ItemRect.top;
  const int converting = page().lvtask->Items(1)->ItemRect.top;
  EXPECT_GT(countPixels(listRect(447, failed + 35, buttons - 8, failed + 55), orange), 10);
  EXPECT_EQ(countPixels(listRect(buttons - 7, failed + 35, buttons, failed + 55), orange), 0)
      << "the error line runs under the Watermark button";
  EXPECT_GT(countPixels(listRect(440, converting + 16, buttons - 8, converting + 32), dark), 10)
      << "the time left above the bar";
  EXPECT_EQ(countPixels(listRect(buttons - 7, converting + 16, buttons, converting + 58), dark), 0)
      << "text runs under the Watermark button";
  click(bar().BtnStop);
}

TEST_F(TaskPageTest, AConvertingEntryAndTheBarShowTheTimeLeft) {
  addFiles({clip("timed.mp4", 6, "640x480")});
  // No warm-up, so that the first reports already give a speed.
  page().Control->TimeLeft = TTimeLeft(&std::chrono::steady_clock::now, 10s, 0ms);
  page().Converter.Encoder->SetProgressInterval(100);
  click(bar().BtnAction);
  ASSERT_TRUE(
      serveUntil([&] { return page().Tasks.Count() == 1 && !page().RowLook(0).TimeLeft.empty(); }));
  // rfind with position 0 is a prefix test.
  EXPECT_EQ(page().RowLook(0).TimeLeft.rfind("Time left: 00:", 0), 0u)
      << page().RowLook(0).TimeLeft;
  EXPECT_EQ(bar().lblqueue->Caption().rfind("Total time left: 00:", 0), 0u)
      << bar().lblqueue->Caption();
  click(bar().BtnStop);
  EXPECT_TRUE(page().RowLook(0).TimeLeft.empty());
  // Stop clears both the entry's time left and the bar's total.
  EXPECT_EQ(bar().lblqueue->Caption(), "");
}

TEST_F(TaskPageTest, TabAndShiftTabVisitEveryButtonOfThePageInTheOrderSeen) {
  addFiles({clip("a.mp4", 1), clip("b.mp4", 1)});
  // Focus is cleared so that the first Tab lands on the first place. After the last place Tab
  // wraps to the first, and Shift+Tab from the first goes to the last.
  window->Form().SetFocusedControl(nullptr);
  // Left to right, top to bottom: the selected page tab, the entry, its two buttons, the bar
  // (Stop is disabled), the footer's links.
  const std::vector<std::string> order = {"BtnTabConvert",
                                          "entry",
                                          "entry's Watermark",
                                          "entry's Settings",
                                          "EdtFolder",
                                          "BtnSetfolder",
                                          "btngo",
                                          "btnadd",
                                          "BtnAction",
                                          "lblcheckver",
                                          "lbllike"};
  for (const std::string &place : order) {
    tab();
    EXPECT_EQ(keyboardAt(), place);
  }
  tab();
  EXPECT_EQ(keyboardAt(), order[0]) << "round again";
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    tab(true);
    EXPECT_EQ(keyboardAt(), *it) << "backwards";
  }
}

TEST_F(TaskPageTest, TheFocusedListFramesTheEntryAndThenTheEntrysButton) {
  addFiles({clip("a.mp4", 1), clip("b.mp4", 1)});
  window->Form().SetFocusedControl(window->Tabs().BtnTabConvert);
  const int R = entryRight(0);
  // Rows are kTaskRowHeight tall and stacked from the list's top. The Watermark rectangle is
  // placed from the entry's right edge.
  const ddui::TRect entry = listRect(0, 0, R, kTaskRowHeight);
  const ddui::TRect second = listRect(0, kTaskRowHeight, R, 2 * kTaskRowHeight);
  const ddui::TRect watermark = listRect(R - 133, 29, R - 81, 62);
  EXPECT_EQ(focusRingPixels(entry), 0) << "the list has no focus yet";
  tab();
  ASSERT_EQ(keyboardAt(), "entry");
  EXPECT_GT(focusRingPixels(entry), 600) << "a frame round the first entry";
  EXPECT_EQ(focusRingPixels(second), 0);
  tab();
  ASSERT_EQ(keyboardAt(), "entry's Watermark");
  EXPECT_GT(focusRingPixels(watermark), 80) << "a frame round the button";
  // The entry's rectangle contains the button's, so equal counts mean no ring pixels lie round the
  // entry outside the button.
  EXPECT_EQ(focusRingPixels(entry), focusRingPixels(watermark)) << "and none round the entry";
  // Down makes the next entry current and moves the keyboard from the button back to the entry.
  key(platform::keyDown);
  EXPECT_EQ(keyboardAt(), "entry") << "moving on leaves the buttons of the entry";
  EXPECT_EQ(focusRingPixels(watermark), 0);
  EXPECT_GT(focusRingPixels(entry), 600);
  key(platform::keyDown);
  EXPECT_EQ(focusRingPixels(entry), 0);
  EXPECT_GT(focusRingPixels(second), 600) << "the frame follows the current entry";
}

TEST_F(TaskPageTest, SpaceAndEnterPressTheButtonTheKeyboardIsOn) {
  const std::string source = clip("clip.mp4", 1);
  addFiles({source});
  std::map<std::string, int> ran;
  // Every stub counts into ran under the place it belongs to. The desktop opener serves both: the
  // source file counts as play, any other target as btngo.
  page().ChooseFolder = [&] {
    ++ran["BtnSetfolder"];
    return std::optional<std::string>();
  };
  page().OpenWithDesktop = [&](const std::string &target) {
    ++ran[target == source ? "play" : "btngo"];
    return true;
  };
  page().ChooseFiles = [&] {
    ++ran["btnadd"];
    return std::vector<std::string>();
  };
  // The comma operator counts the call, then returns false.
  page().WatermarkDialog = [&](TTaskItem &) { return ++ran["entry's Watermark"], false; };
  page().ConfigSetDialog = [&](TTaskItem &) { return ++ran["entry's Settings"], false; };
  // Each key is tried on each place in turn; tabTo goes on from wherever the keyboard was left.
  for (const int pressKey : {platform::keySpace, platform::keyReturn})
    for (const char *place :
         {"entry's Watermark", "entry's Settings", "BtnSetfolder", "btngo", "btnadd"}) {
      ASSERT_TRUE(tabTo(place)) << place;
      const int before = ran[place];
      key(pressKey);
      EXPECT_EQ(ran[place], before + 1) << place << " by key " << pressKey;
    }
  // No button press reached play.
  EXPECT_EQ(ran["play"], 0);

  // On the entry itself, Enter does what a click on its picture does, Delete what its close
  // button does.
  ASSERT_TRUE(tabTo("entry"));
  key(platform::keyReturn);
  EXPECT_EQ(ran["play"], 1);
  // With kIdNo, Delete asks for confirmation and keeps the entry; with kIdYes it removes it.
  answer = kIdNo;
  key(platform::keyDelete);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Are you sure you want to remove this entry?");
  EXPECT_EQ(page().Tasks.Count(), 1);
  answer = kIdYes;
  key(platform::keyDelete);
  EXPECT_EQ(page().Tasks.Count(), 0);
}

} // namespace
} // namespace tarvo::app
