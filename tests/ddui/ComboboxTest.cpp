// The combo box on real offscreen windows: its list is a popup window of its own, opened and
// driven by pointer and keys, and closed by a choice, Escape, a press elsewhere or the window
// losing the focus.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIComboList.h"
#include "Controls/DDUI/DDUICombobox.h"
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIScrollBar.h"
#include "PngFixtures.h"

#include "platform/Application.h"
#include "platform/SyntheticInput.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

struct ComboFixture {
  TDDUIForm form;
  TDDUICombobox *combo;
  std::vector<std::string> log;

  // The window is placed at `at`, with a 194 x 22 box at (20, 20) holding "Entry 0" upward. The
  // click and change handlers append to log in the order they fire.
  explicit ComboFixture(int entries = 5, Point at = {40, 40}) {
    form.SetBounds(at.x, at.y, 400, 300);
    form.CutPoint = TCutPoint::TcNone;
    combo = new TDDUICombobox(&form);
    combo->SetBounds(20, 20, 194, 22);
    for (int i = 0; i < entries; ++i)
      combo->NewItem("Entry " + std::to_string(i));
    combo->OnChange = [this](TDDUICombobox *, TDDUICboxItem *item) {
      log.push_back("change " + item->Caption);
    };
    combo->OnItemClick = [this](TDDUICombobox *, TDDUICboxItem *item) {
      log.push_back("click " + item->Caption);
    };
    form.Show();
  }
  Window &window() { return form.Window(); }
  // The list is a window of its own, separate from the form's window.
  Window &list() { return combo->ListForm()->Window(); }
  void clickBox() {
    // A move before the press gives the hover state a real pointer would give.
    sendMouseMove(window(), {100, 30});
    sendMousePress(window(), {100, 30});
    sendMouseRelease(window(), {100, 30});
  }
  // The middle of a shown row in the list window.
  Point row(int shownRow) const {
    // Row rectangles are in the list window's coordinates; the centre is taken by integer halving.
    const TRect r = combo->ListForm()->Rows()->RowRect(shownRow);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void clickRow(int shownRow) {
    sendMouseMove(list(), row(shownRow));
    sendMousePress(list(), row(shownRow));
    sendMouseRelease(list(), row(shownRow));
  }
  // Keys go to the form's window, since the list never takes the focus.
  void key(int k, unsigned mods = 0) { sendKey(window(), k, mods, ""); }
};

} // namespace

TEST(Combobox, ClickOpensTheListUnderTheBoxAndAClickedEntryIsChosen) {
  ComboFixture f;
  f.clickBox();
  ASSERT_TRUE(f.combo->DroppedDown());
  EXPECT_EQ(f.form.FocusedControl(), f.combo);
  // Placed under the box: left is 40 + 20, the window's x plus the box's x, and top is 40 + 42,
  // the window's y plus the box's bottom. The height is 5 rows of 24 plus 2 * 2 plus 4 = 128.
  const Rect list = f.list().geometry();
  EXPECT_EQ(list.left, 40 + 20);
  EXPECT_EQ(list.top, 40 + 42);
  EXPECT_EQ(list.width(), 194);
  EXPECT_EQ(list.height(), 5 * (22 + 2) + 2 * 2 + 4);
  EXPECT_FALSE(f.list().hasFocus()) << "the list never takes the keys from the window";
  f.clickRow(3);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_FALSE(f.list().isVisible());
  EXPECT_EQ(f.combo->index(), 3);
  EXPECT_EQ(f.combo->Text(), "Entry 3");
  // The click is reported before the change.
  EXPECT_EQ(f.log, (std::vector<std::string>{"click Entry 3", "change Entry 3"}));
  f.clickBox();
  f.clickRow(3);
  // Choosing the current entry again logs a click but no change.
  EXPECT_EQ(f.log.back(), "click Entry 3") << "choosing the current entry again changes nothing";
  f.clickBox();
  EXPECT_TRUE(f.combo->DroppedDown());
  f.clickBox();
  EXPECT_FALSE(f.combo->DroppedDown()) << "a second click on the box closes it";
}

TEST(Combobox, KeysOpenMoveChooseAndClose) {
  ComboFixture f(20);
  f.form.SetFocusedControl(f.combo);
  f.key(keyDown);
  EXPECT_EQ(f.combo->index(), 0) << "closed, arrows change the entry";
  f.key(keyDown);
  EXPECT_EQ(f.combo->index(), 1);
  // The fourth function key opens the list, with the highlight on the current entry, 1.
  f.key(keyF1 + 3);
  ASSERT_TRUE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->HotItem(), f.combo->Items(1));
  struct Step {
    int key;
    int hot, first;
  };
  // Twenty entries, eight rows at a time. Next from 1 with row 0 first moves to 9 and scrolls so
  // rows 2..9 show. Down gives 10 with first 3, End gives 19 with first 12, and Up gives 18
  // without scrolling. Prior moves back 8 to 10, and Home gives 0.
  const Step steps[] = {{keyNext, 9, 2}, {keyDown, 10, 3},   {keyEnd, 19, 12},
                        {keyUp, 18, 12}, {keyPrior, 10, 10}, {keyHome, 0, 0}};
  for (const Step &s : steps) {
    f.key(s.key);
    EXPECT_EQ(f.combo->HotItem(), f.combo->Items(s.hot)) << s.key;
    EXPECT_EQ(f.combo->FirstShown(), s.first) << s.key;
  }
  f.key(keyDown);
  f.key(keyDown);
  f.key(keyEscape);
  EXPECT_FALSE(f.combo->DroppedDown());
  // Escape closes without taking the highlighted entry, so the index stays 1.
  EXPECT_EQ(f.combo->index(), 1) << "Escape keeps the entry";
  // Alt+Down also opens the list. The highlight starts on 1, Down moves it to 2, and Return
  // chooses it.
  f.key(keyDown, modAlt);
  ASSERT_TRUE(f.combo->DroppedDown());
  f.key(keyDown);
  f.key(keyReturn);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->index(), 2);
  EXPECT_EQ(f.combo->Text(), "Entry 2");
}

TEST(Combobox, TheListClosesWhenTheWindowLosesTheFocusOrOnAPressElsewhere) {
  ComboFixture f;
  f.clickBox();
  ASSERT_TRUE(f.combo->DroppedDown());
  sendFocusOut(f.window());
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_FALSE(f.list().isVisible());

  f.clickBox();
  ASSERT_TRUE(f.combo->DroppedDown());
  // A press on the bare face of the window, outside the box, closes the list.
  sendMousePress(f.window(), {300, 250}); // the window's bare face
  sendMouseRelease(f.window(), {300, 250});
  EXPECT_FALSE(f.combo->DroppedDown());

  auto *next = new TDDUICombobox(&f.form);
  next->SetBounds(20, 60, 100, 22);
  f.combo->DropDown();
  ASSERT_TRUE(f.combo->DroppedDown());
  f.key(keyTab);
  EXPECT_EQ(f.form.FocusedControl(), next);
  EXPECT_FALSE(f.combo->DroppedDown()) << "Tab takes the focus away";
  // Tab closes the list without choosing the highlighted entry, so no index is set.
  EXPECT_EQ(f.combo->index(), -1);
}

TEST(Combobox, TwelveEntriesShowEightRowsAndScroll) {
  ComboFixture f(12);
  f.combo->DropDown();
  // Twelve entries are capped at eight rows: 8 * 24 + 4 + 4 = 200.
  EXPECT_EQ(f.list().geometry().height(), 8 * (22 + 2) + 2 * 2 + 4);
  sendMouseMove(f.list(), f.row(0));
  for (int i = 0; i < 6; ++i)
    sendWheel(f.list(), f.row(0), -120);
  EXPECT_EQ(f.combo->FirstShown(), 4) << "the last page shows entries 4 to 11";
  // Row 7 with entry 4 first shown is entry 11.
  f.clickRow(7);
  EXPECT_EQ(f.combo->Text(), "Entry 11");
}

TEST(Combobox, AtTheBottomOfTheWorkAreaTheListOpensAbove) {
  const Rect work = workArea();
  // The window sits 60 pixels above the work area's bottom, leaving too little room below the box.
  ComboFixture f(5, {40, work.bottom - 60});
  f.combo->DropDown();
  ASSERT_TRUE(f.combo->DroppedDown());
  EXPECT_TRUE(f.combo->OpenedAbove());
  EXPECT_EQ(f.list().geometry().bottom, work.bottom - 60 + 20) << "its bottom on the box's top";
}

TEST(Combobox, IndexRulesAndEmptyLists) {
  ComboFixture f(3);
  f.combo->SetIndex(2);
  EXPECT_EQ(f.combo->Text(), "Entry 2");
  f.combo->SetIndex(-1);
  EXPECT_EQ(f.combo->index(), -1);
  // An index of -1 keeps the text. An index past the end is ignored, so only one change is logged.
  EXPECT_EQ(f.combo->Text(), "Entry 2") << "forgetting the entry keeps the text";
  f.combo->SetIndex(3);
  EXPECT_EQ(f.combo->index(), -1) << "an index past the end is ignored";
  EXPECT_EQ(f.log, (std::vector<std::string>{"change Entry 2"}));
  f.combo->Items(1)->Visible = false;
  f.combo->DropDown();
  ASSERT_TRUE(f.combo->DroppedDown());
  // With entry 1 hidden, shown row 1 holds entry 2.
  f.clickRow(1);
  EXPECT_EQ(f.combo->Text(), "Entry 2") << "hidden entries take no row";
  f.combo->ClearItems();
  f.combo->DropDown();
  EXPECT_FALSE(f.combo->DroppedDown()) << "a box without entries does not open";
}

TEST(Combobox, HoverAndOpeningPushOnlyTheBoxOnItsWindow) {
  ComboFixture f;
  // Every push must be a partial one and equal the box's rectangle in window coordinates.
  f.window().recordPushes(true);
  sendMouseMove(f.window(), {100, 30});
  sendMouseMove(f.window(), {205, 30}); // over the drop button
  f.combo->DropDown();
  f.combo->CloseUp();
  sendMouseMove(f.window(), {300, 250});
  ASSERT_FALSE(f.window().pushes().empty());
  for (const Window::Push &p : f.window().pushes()) {
    EXPECT_FALSE(p.full);
    EXPECT_EQ(p.rect, (Rect{20, 20, 214, 42}));
  }
}

TEST(Combobox, TheListsScrollBarRangesDragsPagesAndFollowsWheelAndKeys) {
  ComboFixture f(12);
  // A 14-wide track, a thumb strip of three 14-wide frames, and no arrow buttons.
  f.combo->VerScrollRes.ImgBack = SolidRgba(14, 30, {230, 230, 230, 255});
  f.combo->VerScrollRes.BackStateCount = 1;
  f.combo->VerScrollRes.ImgSlider = SolidRgba(42, 30, {90, 90, 90, 255});
  f.combo->VerScrollRes.SliderStateCount = 3;
  f.combo->VerScrollRes.ShowButton = false;
  f.clickBox(); // focused, so that the window's keys reach it
  TDDUIComboRows &rows = *f.combo->ListForm()->Rows();
  TDDUIScrollBar *bar = rows.Bar();
  ASSERT_TRUE(bar && rows.BarShowing());
  // Max is the last index, 11, and a page is the eight shown rows.
  EXPECT_EQ(bar->Max(), 11);
  EXPECT_EQ(bar->PageSize(), 8);
  EXPECT_EQ(bar->Position(), 0);
  const int height = f.list().geometry().height();
  // The bar is 14 wide and inset 3 from the list's right, top and bottom, so its left is 194 - 14
  // - 3 = 177.
  EXPECT_EQ(bar->BoundsRect(), (TRect{194 - 14 - 3, 3, 194 - 3, height - 3}));
  // Rows end at 194 - 2 - 17 = 175, so a point over the bar finds no item.
  EXPECT_EQ(rows.RowRect(0).right, 194 - 2 - (14 + 2 + 1)) << "rows end before the bar";
  EXPECT_EQ(rows.ItemAt(bar->Left() + 5, f.row(0).y), nullptr);

  // Dragging the thumb to the track's end shows the last page.
  const TRect thumb = bar->Geometry().Slider.translated(bar->Left(), bar->Top());
  const Point grip{thumb.left + 5, thumb.top + 10};
  sendMouseMove(f.list(), grip);
  sendMousePress(f.list(), grip);
  // Dragging far below the window clamps at the last page: position 4 = 12 - 8.
  sendMouseMove(f.list(), {grip.x, height + 50}, modLeftButton);
  sendMouseRelease(f.list(), {grip.x, height + 50});
  EXPECT_EQ(f.combo->FirstShown(), 4);
  EXPECT_EQ(bar->Position(), 4);
  EXPECT_TRUE(f.combo->DroppedDown()) << "the bar chooses nothing";

  // A press on the track above the thumb pages back; the wheel and the keys move the thumb.
  const Point above{grip.x, bar->Top() + 2};
  sendMouseMove(f.list(), above);
  sendMousePress(f.list(), above);
  sendMouseRelease(f.list(), above);
  // A track press above the thumb pages from 4 back to 0.
  EXPECT_EQ(f.combo->FirstShown(), 0);
  sendWheel(f.list(), f.row(0), -120);
  // One wheel notch moves the bar by one row.
  EXPECT_EQ(bar->Position(), 1);
  f.key(keyEnd);
  EXPECT_EQ(f.combo->FirstShown(), 4);
  EXPECT_EQ(bar->Position(), 4);
  f.key(keyReturn);
  // End highlights entry 11, and Return chooses it.
  EXPECT_EQ(f.combo->Text(), "Entry 11");

  // Reopened on the chosen entry, the bar starts at its page; entries that fit hide the bar.
  f.combo->DropDown();
  // Reopening scrolls to the page holding the chosen entry.
  EXPECT_EQ(bar->Position(), 4);
  f.combo->CloseUp();
  for (int i = 0; i < 5; ++i)
    f.combo->Items(i)->Visible = false;
  f.combo->DropDown();
  // Seven visible entries fit in eight rows, so the bar hides and the rows widen to 194 - 2 - 2.
  EXPECT_FALSE(rows.BarShowing());
  EXPECT_EQ(rows.RowRect(0).right, 194 - 2 - 2);
}

namespace {

// The drop button's frames are FrameColour(0..3), the extra button's FrameColour(4..7).
void GiveButtons(TDDUICombobox &combo) {
  // A drop button of four 20 x 22 frames, and an extra button of four 16 x 16 frames coloured
  // FrameColour(4) to FrameColour(7).
  combo.SetImgBtn(StripOf(4, 20, 22));
  combo.ExtraBtn = true;
  combo.SetImgExtraBtn(MakePng(4 * 16, 16, [](int x, int) { return FrameColour(4 + x / 16); }));
}

Point Centre(const TRect &r, Point offset = {0, 0}) {
  return {offset.x + (r.left + r.right) / 2, offset.y + (r.top + r.bottom) / 2};
}

} // namespace

TEST(ComboboxExtraButton, SitsBesideTheDropButtonOrAtTheLeftAndTheTextStartsClearOfIt) {
  struct Case {
    bool left;
    TRect extra, text;
  };
  // The drop button takes 173..193; the extra button is 16 x 16.
  const Case cases[] = {{false, {155, 3, 171, 19}, {6, 0, 153, 22}},
                        {true, {2, 3, 18, 19}, {20, 0, 171, 22}}};
  // On the right, the extra button takes 155..171, 2 pixels left of the drop button at 173, and
  // the text ends 2 pixels before it, at 153. On the left, the extra button takes 2..18 and the
  // text runs from 20 to 171. Its top is (22 - 16) / 2 = 3.
  for (const Case &c : cases) {
    ComboFixture f;
    f.combo->ExtraBtnLeft = c.left;
    GiveButtons(*f.combo);
    EXPECT_EQ(f.combo->ButtonRect(), (TRect{173, 0, 193, 22}));
    EXPECT_EQ(f.combo->ExtraButtonRect(), c.extra) << c.left;
    EXPECT_EQ(f.combo->TextRect(), c.text) << c.left;
    // Offsetting by the box's (20, 20) turns box coordinates into window coordinates.
    const Point mid = Centre(c.extra, {20, 20});
    EXPECT_EQ(f.form.Surface().Pixel(mid.x, mid.y), FrameArgb(4)) << c.left;
  }
  ComboFixture plain;
  plain.combo->SetImgBtn(StripOf(4, 20, 22));
  EXPECT_TRUE(plain.combo->ExtraButtonRect().isEmpty());
  // Without an extra button the text ends at 171, 2 pixels before the drop button.
  EXPECT_EQ(plain.combo->TextRect(), (TRect{6, 0, 171, 22})) << "no extra button, no gap";
}

TEST(ComboboxExtraButton, HoverShowsItsHintAndOnlyAReleaseOverThePressedButtonClicks) {
  ComboFixture f;
  GiveButtons(*f.combo);
  f.combo->Hint = "Frame size";
  f.combo->Showhint = true;
  f.combo->ExtraBtnHint = "Add a size";
  f.combo->OnExtraBtnClick = [&f](TDduiControl *) { f.log.push_back("extra"); };
  f.combo->OnbtnClick = [&f](TDduiControl *) { f.log.push_back("drop button"); };
  const Point on = Centre(f.combo->ExtraButtonRect(), {20, 20}), text{60, 30};
  const auto face = [&f](Point p) { return f.form.Surface().Pixel(p.x, p.y); };

  sendMouseMove(f.window(), text);
  // Over the text the box's own hint shows; over the extra button, that button's hint.
  EXPECT_EQ(f.window().hintText(), "Frame size");
  sendMouseMove(f.window(), on);
  EXPECT_EQ(f.window().hintText(), "Add a size");
  EXPECT_EQ(face(on), FrameArgb(5)) << "hovered";
  sendMouseMove(f.window(), text);
  EXPECT_EQ(f.window().hintText(), "Frame size") << "the box's hint comes back";
  EXPECT_EQ(face(on), FrameArgb(4));

  // Pressed, dragged off and released elsewhere on the box: nothing fires, nothing opens.
  sendMouseMove(f.window(), on);
  // The extra button shows frame 6 while pressed, and a release away from it fires neither handler
  // and opens nothing.
  sendMousePress(f.window(), on);
  EXPECT_EQ(face(on), FrameArgb(6)) << "pressed";
  sendMouseMove(f.window(), text, modLeftButton);
  sendMouseRelease(f.window(), text);
  EXPECT_TRUE(f.log.empty());
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(face(on), FrameArgb(4));

  sendMouseMove(f.window(), on);
  sendMousePress(f.window(), on);
  sendMouseRelease(f.window(), on);
  EXPECT_EQ(f.log, (std::vector<std::string>{"extra"}));
  EXPECT_FALSE(f.combo->DroppedDown()) << "the extra button does not open the list";
  // After the click the pointer is still over the button, so frame 5 shows.
  EXPECT_EQ(face(on), FrameArgb(5));
}

TEST(ComboboxCheckBoxes, AReleaseOnThePressedCheckBoxTogglesItAndTheListStaysOpen) {
  ComboFixture f;
  f.combo->SetIndex(0);
  // Clearing the log drops the change caused by SetIndex(0).
  f.log.clear();
  f.combo->ShowCheckBox = true;
  f.combo->SetImgCheck(StripOf(4, 14, 14)); // unchecked, checked, and both hovered
  f.combo->OnItemCheck = [&f](TDDUICombobox *, TDDUICboxItem *item) {
    f.log.push_back("check " + item->Caption + (item->Checked ? " on" : " off"));
  };
  f.clickBox();
  ASSERT_TRUE(f.combo->DroppedDown());
  TDDUIComboRows &rows = *f.combo->ListForm()->Rows();
  const TRect check = rows.CheckBoxRect(rows.RowRect(2));
  // Rows are 24 apart, so row 2's box is expected at x 4 + 4 = 8 and y 4 + 48 + 4 = 56, 14 x 14.
  EXPECT_EQ(check, TRect::fromSize(4 + 4, 4 + 2 * 24 + 4, 14, 14));
  const Point on = Centre(check), caption{150, on.y};
  const auto look = [&f](Point p) { return f.combo->ListForm()->Surface().Pixel(p.x, p.y); };
  TDDUICboxItem *entry = f.combo->Items(2);

  sendMouseMove(f.list(), on);
  EXPECT_EQ(rows.HotCheck(), entry);
  EXPECT_EQ(look(on), FrameArgb(2)) << "unchecked, hovered";
  sendMousePress(f.list(), on);
  sendMouseRelease(f.list(), on);
  EXPECT_TRUE(entry->Checked);
  EXPECT_EQ(look(on), FrameArgb(3)) << "checked, hovered";
  EXPECT_TRUE(f.combo->DroppedDown());
  // The check leaves the chosen entry and the text as SetIndex(0) set them.
  EXPECT_EQ(f.combo->index(), 0) << "a check does not choose the entry";
  EXPECT_EQ(f.combo->Text(), "Entry 0");
  sendMouseMove(f.list(), caption);
  EXPECT_EQ(look(on), FrameArgb(1)) << "checked";

  // Pressed on the check box but released on the caption: no toggle, no choice.
  sendMouseMove(f.list(), on);
  sendMousePress(f.list(), on);
  sendMouseMove(f.list(), caption, modLeftButton);
  sendMouseRelease(f.list(), caption);
  // A press on the box and a release on the caption neither toggle nor choose, and the list stays
  // open.
  EXPECT_TRUE(entry->Checked);
  EXPECT_TRUE(f.combo->DroppedDown());

  sendMouseMove(f.list(), on);
  sendMousePress(f.list(), on);
  sendMouseRelease(f.list(), on);
  EXPECT_FALSE(entry->Checked);
  EXPECT_EQ(f.log, (std::vector<std::string>{"check Entry 2 on", "check Entry 2 off"}));

  // The caption still chooses.
  sendMouseMove(f.list(), caption);
  sendMousePress(f.list(), caption);
  sendMouseRelease(f.list(), caption);
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->index(), 2);
}

TEST(ComboboxCheckBoxes, SpaceTogglesTheHighlightedEntrysCheckBox) {
  ComboFixture f;
  f.combo->ShowCheckBox = true;
  f.combo->SetImgCheck(StripOf(4, 14, 14));
  f.combo->SetIndex(1);
  f.clickBox();
  ASSERT_TRUE(f.combo->DroppedDown());
  // Space toggles the highlighted entry, starting on the current one, 1. Down moves the highlight
  // to 2, and the list stays open with the index unchanged.
  f.key(keySpace);
  f.key(keyDown);
  f.key(keySpace);
  EXPECT_TRUE(f.combo->Items(1)->Checked);
  EXPECT_TRUE(f.combo->Items(2)->Checked);
  EXPECT_TRUE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->index(), 1);
  f.key(keySpace);
  EXPECT_FALSE(f.combo->Items(2)->Checked);
}

TEST(ComboboxCheckBoxes, OnlyAFourFrameStripGivesCheckBoxes) {
  ComboFixture f;
  f.combo->ShowCheckBox = true;
  // With two frames instead of four, no check box is laid out, so a press on the row chooses the
  // entry.
  f.combo->CheckStateCount = 2;
  f.combo->SetImgCheck(StripOf(2, 14, 14));
  f.combo->DropDown();
  TDDUIComboRows &rows = *f.combo->ListForm()->Rows();
  EXPECT_TRUE(rows.CheckBoxRect(rows.RowRect(1)).isEmpty());
  // x 15 is the centre a 14-wide box starting at 8 would have.
  const Point where{4 + 4 + 7, f.row(1).y}; // where a check box would be
  sendMouseMove(f.list(), where);
  sendMousePress(f.list(), where);
  sendMouseRelease(f.list(), where);
  EXPECT_EQ(f.combo->index(), 1) << "the press chooses the entry";
  EXPECT_FALSE(f.combo->Items(1)->Checked);
}

namespace {

// A box whose text may be typed, showing "Entry 1", and a second control to take the focus.
struct TypingFixture : ComboFixture {
  TDDUIEdit *other;
  TypingFixture() {
    // The box takes typing, shows "Entry 1" and paints its selection in pure blue. The log is
    // cleared so that only later focus events count.
    combo->CanInput = true;
    combo->ImgEditInput = SolidRgba(1, 14, {0, 0, 0, 255});
    combo->EditSelColor = RGBColor(0, 0, 0xff);
    combo->SetImgBtn(StripOf(4, 20, 22));
    combo->SetIndex(1);
    other = new TDDUIEdit(&form);
    other->SetBounds(20, 100, 150, 24);
    combo->OnGetFocus = [this](TDduiControl *) { log.push_back("got focus"); };
    combo->OnLostFocus = [this](TDduiControl *) { log.push_back("lost focus"); };
    log.clear();
  }
  // Text arrives as a key event with keyUnknown and the characters attached.
  void type(const std::string &text) { sendKey(window(), keyUnknown, 0, text); }
  void clickDropButton() {
    const Point p = Centre(combo->ButtonRect(), {20, 20});
    sendMouseMove(window(), p);
    sendMousePress(window(), p);
    sendMouseRelease(window(), p);
  }
};

} // namespace

TEST(ComboboxTyping, APressOnTheBoxOpensTheEditorOverTheTextWithTheTextSelected) {
  TypingFixture f;
  f.clickBox();
  EXPECT_FALSE(f.combo->DroppedDown()) << "a typing box opens its editor, not its list";
  ASSERT_TRUE(f.combo->Editing());
  TDDUIEdit *edit = f.combo->InnerEdit();
  EXPECT_EQ(f.form.FocusedControl(), edit);
  EXPECT_EQ(edit->Text(), "Entry 1");
  EXPECT_EQ(edit->SelText(), "Entry 1");
  // The editor covers the text area and ends at 171, 2 pixels before the drop button.
  EXPECT_EQ(edit->BoundsRect(), (TRect{4, 1, 171, 21}));
  const TRect area = edit->TextArea();
  // The selection colour set in the fixture, drawn under the selected text.
  EXPECT_EQ(f.form.Surface().Pixel(area.left + 1, area.top + 4), 0xFF0000FFu) << "shown selected";
  // Focus passing from the box to its inner editor reports one gain, not a loss and a gain.
  EXPECT_EQ(f.log, (std::vector<std::string>{"got focus"})) << "box to editor is one focus";

  const std::string typed = "V\xC3\xAD"
                            "deo \xE6\x98\xA0\xE7\x94\xBB \xF0\x9F\x8E\xAC"; // Vídeo 映画 🎬
  f.type(typed);
  EXPECT_EQ(f.combo->Text(), typed) << "typing replaces the selected text";
  f.key(keyBack);
  // The last character is a multibyte sequence, here four bytes, and Backspace removes it whole.
  EXPECT_EQ(f.combo->Text(), typed.substr(0, typed.size() - 4)) << "one character, not a byte";

  // Another control takes the focus: the editor hides and the typed text stays.
  f.log.clear();
  // A press inside the other edit, which spans (20, 100) to (170, 124).
  sendMousePress(f.window(), {40, 110});
  sendMouseRelease(f.window(), {40, 110});
  EXPECT_FALSE(f.combo->Editing());
  EXPECT_EQ(f.form.FocusedControl(), f.other);
  EXPECT_EQ(f.combo->Text(), typed.substr(0, typed.size() - 4));
  EXPECT_EQ(f.combo->index(), 1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"lost focus"}));
}

TEST(ComboboxTyping, TheWindowLosingTheFocusClosesTheEditorAndTheBoxKeepsTheWindowsFocus) {
  TypingFixture f;
  f.clickBox();
  f.type("abc");
  sendFocusOut(f.window());
  EXPECT_FALSE(f.combo->Editing());
  EXPECT_EQ(f.combo->Text(), "abc");
  // When the window loses the focus the editor closes, but the box stays the form's focused
  // control. The log shows one gain and one loss.
  EXPECT_EQ(f.form.FocusedControl(), f.combo);
  EXPECT_EQ(f.log, (std::vector<std::string>{"got focus", "lost focus"}));
  f.clickBox();
  EXPECT_EQ(f.combo->InnerEdit()->SelText(), "abc") << "reopened with the text selected";
}

TEST(ComboboxTyping, TypingOnTheFocusedBoxOpensTheEditorWithWhatWasTyped) {
  TypingFixture f;
  f.form.SetFocusedControl(f.combo);
  // Typing on the focused box opens the editor, and the first character replaces the selected old
  // text.
  f.type("7");
  ASSERT_TRUE(f.combo->Editing());
  EXPECT_EQ(f.form.FocusedControl(), f.combo->InnerEdit());
  f.type("20");
  EXPECT_EQ(f.combo->Text(), "720") << "the first character replaced the old text";
  f.combo->DropDown();
  EXPECT_FALSE(f.combo->Editing()) << "opening the list ends the typing";
}

TEST(ComboboxTyping, AnEntryChosenByTheProgramWhileTypingIsShownAndKept) {
  TypingFixture f;
  f.clickBox();
  f.type("abc");
  // An index set while typing is written into the editor, and closing the editor keeps it.
  f.combo->SetIndex(3);
  EXPECT_EQ(f.combo->InnerEdit()->Text(), "Entry 3");
  sendFocusOut(f.window());
  EXPECT_FALSE(f.combo->Editing());
  EXPECT_EQ(f.combo->Text(), "Entry 3") << "closing the editor does not bring the typing back";
}

TEST(ComboboxTyping, TheEditorsKeysArePassedOnAndAKeyHandlerMayChangeTheKey) {
  TypingFixture f;
  std::vector<std::string> keys;
  TDduiControl *pressFrom = nullptr, *upFrom = nullptr;
  // The handler may rewrite the typed text. Events from the inner editor are reported with the box
  // as sender.
  f.combo->OnKeyPress = [&keys, &pressFrom](TDduiControl *sender, std::string &key) {
    pressFrom = sender;
    keys.push_back("press " + key);
    if (key == "x")
      key = "X";
  };
  f.combo->OnEditkeyUp = [&keys, &upFrom](TDduiControl *sender, int key, TShiftState) {
    upFrom = sender;
    keys.push_back("up " + std::to_string(key));
  };
  f.clickBox();
  f.type("x");
  EXPECT_EQ(f.combo->Text(), "X");
  EXPECT_EQ(pressFrom, f.combo);
  EXPECT_EQ(upFrom, f.combo);
  // The key up carries keyUnknown, the code used to send typed text.
  EXPECT_EQ(keys, (std::vector<std::string>{"press x", "up " + std::to_string(keyUnknown)}));
}

TEST(ComboboxTyping, OnlyTheDropButtonKeepsTheListOfATypingBoxOpen) {
  TypingFixture f;
  // The drop button toggles the list. A press on the text closes the list and starts typing, and
  // the drop button ends typing and opens the list.
  f.clickDropButton();
  ASSERT_TRUE(f.combo->DroppedDown()) << "the drop button opens it";
  EXPECT_FALSE(f.combo->Editing());
  f.clickDropButton();
  EXPECT_FALSE(f.combo->DroppedDown()) << "and closes it";
  f.clickDropButton();
  f.clickBox();
  EXPECT_FALSE(f.combo->DroppedDown()) << "a press on the text closes the list";
  EXPECT_TRUE(f.combo->Editing());
  f.clickDropButton();
  EXPECT_FALSE(f.combo->Editing()) << "the drop button ends the typing";
  EXPECT_TRUE(f.combo->DroppedDown());
  f.clickRow(3);
  EXPECT_EQ(f.combo->Text(), "Entry 3");
}
