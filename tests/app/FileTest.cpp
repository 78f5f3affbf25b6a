// The File page of the main window and its delete question, on real offscreen windows, over a
// converted-file list read from the data folder.
#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIScrollBar.h"
#include "app/FrmAsk.h"
#include "app/FrmFile.h"
#include "app/FrmMain.h"
#include "platform/Application.h"
#include "platform/LinkRecorder.h"
#include "tests/app/DialogDriver.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

using namespace ddui;
namespace fs = std::filesystem;

// The converted-file list as the program stores it: UTF-16LE with a byte-order mark, CR LF.
void WriteOutputList(const std::string &file, const std::vector<std::string> &lines) {
  // The file starts with the FF FE byte-order mark. Each byte is followed by a zero byte, which
  // gives one UTF-16LE unit per character for the plain ASCII lines these tests write.
  std::string bytes = "\xFF\xFE";
  for (const std::string &line : lines)
    for (char c : line + "\r\n") {
      bytes += c;
      bytes += '\0';
    }
  // Binary mode stops any newline translation of the CR LF pairs.
  std::ofstream(file, std::ios::binary) << bytes;
}

struct FilePageTest : ::testing::Test {
  test::TempDir dir;
  test::ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config")};
  // No file manager answers here: folders open through the desktop's handler.
  test::ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"};
  AppState state;
  std::unique_ptr<TFrmMain> window;
  std::vector<std::string> files;

  // Three converted files on disk, listed in this order.
  std::vector<std::string> Files() {
    // The three names include "c d.mkv", with a space. Each file is 1000 bytes long.
    fs::create_directories(dir.file("out"));
    std::vector<std::string> made;
    for (const char *name : {"a_(new).mp4", "b.avi", "c d.mkv"})
      made.push_back(dir.write("out/" + std::string(name), std::string(1000, 'x')));
    return made;
  }
  void Open(const std::vector<std::string> &lines) {
    // PrepareApplication runs first. The list file is then written and loaded into state.Outputs
    // before the window is made, so that the File page is built from it.
    ASSERT_EQ(PrepareApplication(state, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/", {}),
              StartResult::Ready);
    WriteOutputList(dir.file("output.txt"), lines);
    state.Outputs.load(dir.file("output.txt"));
    window = std::make_unique<TFrmMain>(state, TARVO_APP_DIR "/skins");
    ASSERT_TRUE(window->Made()) << window->Error();
    window->Show();
    window->SelectTab(pgFile);
  }
  TFrmFile &page() { return *window->FilePage(); }
  TDDUIListView &list() { return *page().listfile; }
  // Returns the caption followed by the sub-item captions. The four columns are name, duration,
  // size and folder.
  std::vector<std::string> Row(int i) {
    TDDUILvItem *item = list().Items(i);
    std::vector<std::string> row = {item->Caption()};
    for (const TDDUILvSubitem &sub : item->SubItems())
      row.push_back(sub.Caption);
    return row;
  }
  // The middle of a row, converted from list coordinates to window coordinates.
  platform::Point RowPoint(int i) {
    const TRect r = list().Items(i)->ItemRect;
    return list().ToTopLayer({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  void RightClick(platform::Point p) {
    platform::sendMouseMove(window->Form().Window(), p);
    platform::sendMousePress(window->Form().Window(), p, platform::MouseButton::Right);
    platform::sendMouseRelease(window->Form().Window(), p, platform::MouseButton::Right);
  }
  void ClickMenuItem(const TDDUIMenuItem *item) {
    // The menu is a separate popup window, so the click point is taken in its own coordinates.
    platform::Window &menu = page().pmlist->LevelForm(0)->Window();
    const TRect r = item->ItemRect;
    const platform::Point p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    platform::sendMouseMove(menu, p);
    platform::sendMousePress(menu, p);
    platform::sendMouseRelease(menu, p);
  }
  void Key(int key, unsigned modifiers = 0) {
    platform::sendKey(window->Form().Window(), key, modifiers, "");
  }
  // Where a menu opened by a key on a row starts: under the row's start.
  platform::Point UnderRow(int i) {
    const TRect r = list().Items(i)->ItemRect;
    const TPoint p = list().ToTopLayer({r.left + 8, r.bottom});
    // The menu geometry is in screen coordinates, so the point below the row is mapped to global
    // coordinates as well.
    return window->Form().Window().mapToGlobal({p.x, p.y});
  }
  platform::Point MenuTopLeft() {
    const TRect r = page().pmlist->LevelForm(0)->Window().geometry();
    return {r.left, r.top};
  }
  // Deletes the selection, answering the question with the check box as given (or Cancel).
  void DeleteAnswering(bool ok, bool deleteFiles, const std::function<void()> &remove = {}) {
    // The posted call runs inside the question dialog's loop, which Delete or remove starts. asked
    // proves that the dialog was really open.
    bool asked = false;
    platform::postCall([&] {
      TFrmAsk *ask = page().AskDialog();
      ASSERT_NE(ask, nullptr);
      asked = true;
      test::DialogDriver user(ask->Form());
      EXPECT_FALSE(ask->chkdel->Checked()) << "not ticked at start";
      if (deleteFiles)
        user.Click(ask->chkdel);
      // The cast gives both sides of the conditional one common type, because Btnok and BtnCancel
      // are used through different types.
      user.Click(ok ? static_cast<TDduiControl *>(ask->Btnok) : ask->BtnCancel);
    });
    // remove lets a test start the deletion through the menu instead of Delete.
    if (remove)
      remove();
    else
      page().Delete();
    EXPECT_TRUE(asked);
  }
};

TEST_F(FilePageTest, ShowsTheLinesWhoseFilesExistInFourColumns) {
  files = Files();
  const std::string out = dir.file("out") + "/";
  // Each line has the form "path=duration|size". gone.mp4 does not exist, and the lines with no
  // size and with two '|' are not shown. Only the "00:00:04" line of "c d.mkv" shows.
  Open({files[0] + "=00:01:05|12.50 MB", files[1] + "=N/A|1000 Byte",
        dir.file("out/gone.mp4") + "=00:00:01|1.00 KB", files[2] + "=00:00:02",
        files[2] + "=00:00:03|2|3", files[2] + "=00:00:04|3.00 MB"});
  ASSERT_EQ(list().Count(), 3);
  // The space inside the size is dropped ("12.50 MB" becomes "12.50MB"), and the folder column
  // ends in a slash.
  EXPECT_EQ(Row(0), (std::vector<std::string>{"a_(new).mp4", "00:01:05", "12.50MB", out}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"b.avi", "N/A", "1000Byte", out}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{"c d.mkv", "00:00:04", "3.00MB", out}));
  EXPECT_EQ(state.Outputs.count(), 6u) << "lines not shown stay in the list";
  EXPECT_EQ(window->TabText(pgFile), "File (6)");
  EXPECT_EQ(list().ColumnCount(), 4);
  EXPECT_EQ(list().Columns(3)->Caption, "File Path");
}

TEST_F(FilePageTest, DeletingTwoOfThreeKeepsOrRemovesTheirFilesByTheCheckBox) {
  // Each pass ends by resetting the window and state. Files() then writes the three files again,
  // so the second pass starts from the same disk.
  for (const bool deleteFiles : {false, true}) {
    files = Files();
    Open({files[0] + "=00:00:01|1 KB", files[1] + "=00:00:02|2 KB", files[2] + "=00:00:03|3 KB"});
    list().Items(0)->SetSelected(true);
    list().Items(2)->SetSelected(true);
    DeleteAnswering(true, deleteFiles);
    EXPECT_TRUE(page().Confirmed);
    EXPECT_EQ(page().DeleteFiles, deleteFiles);
    ASSERT_EQ(list().Count(), 1);
    EXPECT_EQ(list().Items(0)->Caption(), "b.avi");
    // Only the line of the unselected b.avi remains in the stored list.
    EXPECT_EQ(state.Outputs.lines(), (std::vector<std::string>{files[1] + "=00:00:02|2 KB"}));
    EXPECT_EQ(window->TabText(pgFile), "File (1)");
    EXPECT_EQ(fs::exists(files[0]), !deleteFiles);
    EXPECT_EQ(fs::exists(files[2]), !deleteFiles);
    EXPECT_TRUE(fs::exists(files[1])) << "an entry not selected keeps its file";
    window.reset();
    state = AppState{};
  }
}

TEST_F(FilePageTest, CancelOrNoSelectionRemovesNothing) {
  files = Files();
  Open({files[0] + "=00:00:01|1 KB", files[1] + "=00:00:02|2 KB"});
  // With nothing selected, Delete asks nothing at all.
  page().Delete();
  EXPECT_EQ(page().AskDialog(), nullptr) << "no question without a selection";
  list().Items(1)->SetSelected(true);
  // Cancel is pressed with the box ticked, so it must remove neither the entries nor the file.
  DeleteAnswering(false, true);
  EXPECT_FALSE(page().Confirmed);
  EXPECT_EQ(list().Count(), 2);
  EXPECT_EQ(state.Outputs.count(), 2u);
  EXPECT_TRUE(fs::exists(files[1]));
}

TEST_F(FilePageTest, TwoLinesOfOnePathAreBothShownAndDeletingOneRemovesTheFirstLine) {
  files = Files();
  const std::vector<std::string> lines = {files[0] + "=00:00:01|1 KB", files[1] + "=00:00:05|5 KB",
                                          files[0] + "=00:00:09|9 KB"};
  Open(lines);
  ASSERT_EQ(list().Count(), 3);
  RightClick(RowPoint(2));
  DeleteAnswering(true, false, [this] { ClickMenuItem(page().pmDeleteFile); });
  ASSERT_EQ(list().Count(), 2);
  // The selected row is the one removed, while the stored list loses the first line of that path.
  // This is why row 0 still shows "00:00:01" while lines[0] is gone.
  EXPECT_EQ(Row(0)[1], "00:00:01") << "the entry selected went";
  EXPECT_EQ(state.Outputs.lines(), (std::vector<std::string>{lines[1], lines[2]}))
      << "the first line of that path went";
  // The box was left unticked, so the file stays.
  EXPECT_TRUE(fs::exists(files[0]));
}

TEST_F(FilePageTest, MenuEntriesFollowTheListAndTheCurrentEntry) {
  Open({});
  RightClick(list().ToTopLayer({list().Width() / 2, list().Height() / 2}));
  ASSERT_TRUE(page().pmlist->Showing());
  // With an empty list, Select All and Open are disabled.
  EXPECT_FALSE(page().pmSelectAll->Enabled) << "empty list";
  EXPECT_FALSE(page().pmOpen->Enabled);
  page().pmlist->CloseMenu(false);
  window.reset();
  state = AppState{};

  files = Files();
  Open({files[0] + "=00:00:01|1 KB", files[1] + "=00:00:02|2 KB"});
  // With entries but none current, only Select All is offered.
  TFileMenuState none = page().MenuState();
  EXPECT_TRUE(none.SelectAll);
  EXPECT_FALSE(none.Open || none.DeleteFile || none.OpenFilePath) << "no entry current";
  RightClick(RowPoint(1));
  EXPECT_TRUE(list().Items(1)->Selected()) << "a right click selects";
  EXPECT_EQ(page().CurrentEntry(), list().Items(1));
  ASSERT_TRUE(page().pmlist->Showing());
  for (const TDDUIMenuItem *item :
       {page().pmOpen, page().pmDeleteFile, page().pmSelectAll, page().pmOpenFilePath})
    EXPECT_TRUE(item->Enabled) << item->Caption();
  // Select All closes the menu and selects both entries.
  ClickMenuItem(page().pmSelectAll);
  EXPECT_FALSE(page().pmlist->Showing());
  EXPECT_EQ(list().SelectedCount(), 2);
}

// The Menu key and Shift+F10 open the list's menu at the keyboard's row, wherever the pointer
// is, with its first entry highlighted; the keys then work in it and come back to the list.
TEST_F(FilePageTest, TheMenuKeysOpenTheMenuAtTheFocusedRowAndTheKeysWorkInIt) {
  files = Files();
  Open({files[0] + "=00:00:01|1 KB", files[1] + "=00:00:02|2 KB", files[2] + "=00:00:03|3 KB"});
  TDDUIPopupMenu &menu = *page().pmlist;
  const struct {
    int key;
    unsigned modifiers;
    const char *name;
  } keys[] = {{platform::keyApps, 0, "Menu"}, {platform::keyF10, platform::modShift, "Shift+F10"}};
  for (const auto &k : keys) {
    SCOPED_TRACE(k.name);
    // Clearing the selection and setting the focus again leaves the list with no current row. The
    // pointer is then put over row 2 to show that the menu ignores it.
    list().ClearSelection();
    window->Form().SetFocusedControl(nullptr);
    window->Form().SetFocusedControl(&list());
    platform::sendMouseMove(window->Form().Window(), RowPoint(2));
    // Nothing chosen yet: the menu is for the row the keys start from, which it selects.
    Key(k.key, k.modifiers);
    ASSERT_TRUE(menu.Showing());
    // With no row current, the keys start from row 0. The menu opens under it, with Open
    // highlighted.
    EXPECT_EQ(MenuTopLeft(), UnderRow(0)) << "at the row, not at the pointer";
    EXPECT_EQ(menu.Level(0).Hot, page().pmOpen);
    EXPECT_TRUE(page().pmOpen->Enabled);
    EXPECT_TRUE(list().Items(0)->Selected());
    EXPECT_EQ(page().CurrentEntry(), list().Items(0));
    // Down moves the highlight from Open to Delete. After Escape, the same key moves the list's
    // current entry instead.
    Key(platform::keyDown);
    EXPECT_EQ(menu.Level(0).Hot, page().pmDeleteFile);
    Key(platform::keyEscape);
    EXPECT_FALSE(menu.Showing());
    EXPECT_EQ(window->Form().FocusedControl(), &list());
    Key(platform::keyDown);
    EXPECT_EQ(page().CurrentEntry(), list().Items(1)) << "the keys are back on the list";

    Key(k.key, k.modifiers);
    ASSERT_TRUE(menu.Showing());
    EXPECT_EQ(MenuTopLeft(), UnderRow(1));
    // Two Downs go from Open past Delete to Select All. Return then selects all three rows.
    Key(platform::keyDown);
    Key(platform::keyDown);
    EXPECT_EQ(menu.Level(0).Hot, page().pmSelectAll);
    Key(platform::keyReturn);
    EXPECT_FALSE(menu.Showing());
    EXPECT_EQ(list().SelectedCount(), 3);
    EXPECT_EQ(window->Form().FocusedControl(), &list());
  }
  // F10 alone is the main menu's key, even here.
  Key(platform::keyF10);
  EXPECT_FALSE(menu.Showing());
  // F10 without Shift opens the main window's system menu, not the list menu.
  EXPECT_TRUE(window->Menu().pmsys.Showing());
  window->Menu().pmsys.CloseMenu(false);
}

TEST_F(FilePageTest, OpenAndOpenFolderGoToTheDesktopOnlyWhileTheTargetExists) {
  files = Files();
  Open({files[0] + "=00:00:01|1 KB", files[1] + "=00:00:02|2 KB"});
  // Opened links are recorded here, so that nothing is launched during the test.
  platform::LinkRecorder links;
  test::DialogDriver user(window->Form());
  user.ClickAt(RowPoint(1));
  platform::sendDoubleClick(window->Form().Window(), RowPoint(1));
  platform::sendMouseRelease(window->Form().Window(), RowPoint(1));
  page().OpenFolder();
  ASSERT_EQ(links.Opened().size(), 2u);
  EXPECT_EQ(links.Opened()[0], "file://" + files[1]);
  EXPECT_EQ(links.Opened()[1], "file://" + dir.file("out"));
  fs::remove(files[1]);
  // With the file removed, Open records no further link.
  page().Open();
  EXPECT_EQ(links.Opened().size(), 2u) << "a file that is gone is not opened";
}

TEST_F(FilePageTest, ALongListScrollsWithASkinnedBar) {
  fs::create_directories(dir.file("out"));
  std::vector<std::string> lines;
  // Sixty one-byte files give more rows than fit, so the vertical bar must show.
  for (int i = 0; i < 60; ++i)
    lines.push_back(dir.write("out/f" + std::to_string(i) + ".mp4", "x") + "=00:00:01|1 Byte");
  Open(lines);
  ASSERT_TRUE(list().VerticalBarShowing());
  const TDDUIScrollBar &bar = *list().VerticalBar();
  EXPECT_FALSE(bar.Skin.ImgBack.Empty()) << "the track is drawn from the skin";
  EXPECT_FALSE(bar.Skin.ImgSlider.Empty()) << "the thumb is drawn from the skin";
  EXPECT_GT(bar.Width(), 0);
}

TEST_F(FilePageTest, AnEmptyListShowsItsPictureAndText) {
  Open({});
  const TDduiSurface &face = window->Form().Surface();
  const TPoint centre = list().ToTopLayer({list().Width() / 2, (list().Height()) / 2});
  auto darkPixelsIn = [&](int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = centre.x - 100; x < centre.x + 100; ++x)
        if (((face.Pixel(x, y) >> 8) & 0xFF) < 0x80)
          ++dark;
    return dark;
  };
  EXPECT_GT(darkPixelsIn(centre.y + 100, centre.y + 120), 30) << "the text below the centre";
  int picture = 0;
  for (int y = centre.y - 100; y < centre.y + 20; ++y)
    if (face.Pixel(centre.x, y) != 0xFFFFFFFFu)
      ++picture;
  EXPECT_GT(picture, 20) << "the picture above the centre";
}

} // namespace
} // namespace tarvo::app
