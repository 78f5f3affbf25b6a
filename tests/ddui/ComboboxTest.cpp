// The combo box on real offscreen windows: its list is a popup window of its own, opened and
// driven by pointer and keys, and closed by a choice, Escape, a press elsewhere or the window
// losing the focus.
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
  Window &list() { return combo->ListForm()->Window(); }
  void clickBox() {
    sendMouseMove(window(), {100, 30});
    sendMousePress(window(), {100, 30});
    sendMouseRelease(window(), {100, 30});
  }
  // The middle of a shown row in the list window.
  Point row(int shownRow) const {
    const TRect r = combo->ListForm()->Rows()->RowRect(shownRow);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void clickRow(int shownRow) {
    sendMouseMove(list(), row(shownRow));
    sendMousePress(list(), row(shownRow));
    sendMouseRelease(list(), row(shownRow));
  }
  void key(int k, unsigned mods = 0) { sendKey(window(), k, mods, ""); }
};

} // namespace

TEST(Combobox, ClickOpensTheListUnderTheBoxAndAClickedEntryIsChosen) {
  ComboFixture f;
  f.clickBox();
  ASSERT_TRUE(f.combo->DroppedDown());
  EXPECT_EQ(f.form.FocusedControl(), f.combo);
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
  EXPECT_EQ(f.log, (std::vector<std::string>{"click Entry 3", "change Entry 3"}));
  f.clickBox();
  f.clickRow(3);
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
  f.key(keyF1 + 3);
  ASSERT_TRUE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->HotItem(), f.combo->Items(1));
  struct Step {
    int key;
    int hot, first;
  };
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
  EXPECT_EQ(f.combo->index(), 1) << "Escape keeps the entry";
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
  EXPECT_EQ(f.combo->index(), -1);
}

TEST(Combobox, TwelveEntriesShowEightRowsAndScroll) {
  ComboFixture f(12);
  f.combo->DropDown();
  EXPECT_EQ(f.list().geometry().height(), 8 * (22 + 2) + 2 * 2 + 4);
  sendMouseMove(f.list(), f.row(0));
  for (int i = 0; i < 6; ++i)
    sendWheel(f.list(), f.row(0), -120);
  EXPECT_EQ(f.combo->FirstShown(), 4) << "the last page shows entries 4 to 11";
  f.clickRow(7);
  EXPECT_EQ(f.combo->Text(), "Entry 11");
}

TEST(Combobox, AtTheBottomOfTheWorkAreaTheListOpensAbove) {
  const Rect work = workArea();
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
  EXPECT_EQ(f.combo->Text(), "Entry 2") << "forgetting the entry keeps the text";
  f.combo->SetIndex(3);
  EXPECT_EQ(f.combo->index(), -1) << "an index past the end is ignored";
  EXPECT_EQ(f.log, (std::vector<std::string>{"change Entry 2"}));
  f.combo->Items(1)->Visible = false;
  f.combo->DropDown();
  ASSERT_TRUE(f.combo->DroppedDown());
  f.clickRow(1);
  EXPECT_EQ(f.combo->Text(), "Entry 2") << "hidden entries take no row";
  f.combo->ClearItems();
  f.combo->DropDown();
  EXPECT_FALSE(f.combo->DroppedDown()) << "a box without entries does not open";
}

TEST(Combobox, HoverAndOpeningPushOnlyTheBoxOnItsWindow) {
  ComboFixture f;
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
  f.combo->VerScrollRes.ImgBack = SolidRgba(14, 30, {230, 230, 230, 255});
  f.combo->VerScrollRes.BackStateCount = 1;
  f.combo->VerScrollRes.ImgSlider = SolidRgba(42, 30, {90, 90, 90, 255});
  f.combo->VerScrollRes.SliderStateCount = 3;
  f.combo->VerScrollRes.ShowButton = false;
  f.clickBox(); // focused, so that the window's keys reach it
  TDDUIComboRows &rows = *f.combo->ListForm()->Rows();
  TDDUIScrollBar *bar = rows.Bar();
  ASSERT_TRUE(bar && rows.BarShowing());
  EXPECT_EQ(bar->Max(), 11);
  EXPECT_EQ(bar->PageSize(), 8);
  EXPECT_EQ(bar->Position(), 0);
  const int height = f.list().geometry().height();
  EXPECT_EQ(bar->BoundsRect(), (TRect{194 - 14 - 3, 3, 194 - 3, height - 3}));
  EXPECT_EQ(rows.RowRect(0).right, 194 - 2 - (14 + 2 + 1)) << "rows end before the bar";
  EXPECT_EQ(rows.ItemAt(bar->Left() + 5, f.row(0).y), nullptr);

  // Dragging the thumb to the track's end shows the last page.
  const TRect thumb = bar->Geometry().Slider.translated(bar->Left(), bar->Top());
  const Point grip{thumb.left + 5, thumb.top + 10};
  sendMouseMove(f.list(), grip);
  sendMousePress(f.list(), grip);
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
  EXPECT_EQ(f.combo->FirstShown(), 0);
  sendWheel(f.list(), f.row(0), -120);
  EXPECT_EQ(bar->Position(), 1);
  f.key(keyEnd);
  EXPECT_EQ(f.combo->FirstShown(), 4);
  EXPECT_EQ(bar->Position(), 4);
  f.key(keyReturn);
  EXPECT_EQ(f.combo->Text(), "Entry 11");

  // Reopened on the chosen entry, the bar starts at its page; entries that fit hide the bar.
  f.combo->DropDown();
  EXPECT_EQ(bar->Position(), 4);
  f.combo->CloseUp();
  for (int i = 0; i < 5; ++i)
    f.combo->Items(i)->Visible = false;
  f.combo->DropDown();
  EXPECT_FALSE(rows.BarShowing());
  EXPECT_EQ(rows.RowRect(0).right, 194 - 2 - 2);
}
