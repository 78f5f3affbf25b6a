#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIPopupMenu.h"
#include "Controls/DDUI/DDUIScrollBar.h"
#include "Controls/DDUI/DDUIStdButton.h"
#include "ListOnForm.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::modCtrl;
using tarvo::platform::modShift;
using tarvo::platform::Point;
using tarvo::platform::Window;

TEST(ListViewEmpty, ZeroRowsDrawsTheHeaderAndAnswersClicks) {
  ListOnForm f(0, TViewStyle::TvsReport);
  int headClicks = 0;
  f.list->OnHeadClickEvent = [&](TDDUIListView *, TDDUILvHeadItem *column, int index) {
    EXPECT_EQ(column->Caption, "Name");
    EXPECT_EQ(index, 0);
    ++headClicks;
  };
  EXPECT_EQ(f.pixel({100, 2}), ArgbOf(kHeader));            // the header strip
  EXPECT_EQ(f.pixel({100, 120}), Argb(255, 255, 255, 255)); // the empty body
  f.click(PlainForm::At(*f.list, 50, 10));
  EXPECT_EQ(headClicks, 1);
  f.click(PlainForm::At(*f.list, 50, 120));
  f.click(PlainForm::At(*f.list, 50, 120), TMouseButton::Right);
  f.form.SetFocusedControl(f.list);
  for (int key : {tarvo::platform::keyDown, tarvo::platform::keyEnd, tarvo::platform::keyNext})
    f.key(key);
  f.wheel(PlainForm::At(*f.list, 50, 120), -120);
  EXPECT_EQ(f.list->Selected(), nullptr);
  EXPECT_FALSE(f.list->VerticalBarShowing());
}

// A header frame ends in a one-pixel separator; composed across by the split, each column
// keeps a separator one pixel wide at its right edge instead of a stretched block.
TEST(ListViewHeader, FramesKeepTheirEndsAtEveryColumnWidth) {
  ListOnForm f(3, TViewStyle::TvsReport);
  constexpr Rgba kRule{60, 70, 80, 255};
  f.list->ImgHeader = MakePng(10, 19, [](int x, int) { return x == 9 ? kRule : kHeader; });
  f.list->HeaderStateCount = 1;
  f.list->headersplit = {2, 0, 8, 0};
  f.list->Prepare();
  f.form.RedrawAll();
  for (int i = 0; i < 2; ++i) {
    const TRect head = f.list->Columns(i)->HeadRect;
    EXPECT_EQ(f.pixel({head.right - 1, 5}), ArgbOf(kRule)) << "column " << i;
    EXPECT_EQ(f.pixel({head.right - 2, 5}), ArgbOf(kHeader)) << "column " << i;
    EXPECT_EQ(f.pixel({head.left + 30, 5}), ArgbOf(kHeader)) << "column " << i;
  }
  // Right of the last column the strip goes on in the normal frame, its end at the list's edge.
  const TRect last = f.list->Columns(1)->HeadRect;
  EXPECT_EQ(f.pixel({last.right + 20, 5}), ArgbOf(kHeader));
}

TEST(ListViewScrolling, BarFollowsTheContentHeight) {
  // 5 rows of 92 in a 410-pixel viewport: 460 pixels of content.
  ListOnForm f(5, TViewStyle::TvsList, 92);
  f.list->SetBounds(20, 20, 300, 411); // one pixel of border
  EXPECT_EQ(f.list->ViewportHeight(), 410);
  EXPECT_EQ(f.list->ContentHeight(), 460);
  ASSERT_TRUE(f.list->VerticalBarShowing());
  EXPECT_EQ(f.list->VerticalBar()->PageSize(), 410);
  EXPECT_EQ(f.list->VerticalBar()->LastPosition(), 50); // the offset that shows the last row
  f.form.SetFocusedControl(f.list);
  f.key(tarvo::platform::keyEnd);
  EXPECT_EQ(f.list->VerticalOffset(), -50); // never leaves space below the last row
  f.list->DeleteItem(f.list->Items(0));
  EXPECT_FALSE(f.list->VerticalBarShowing());
  EXPECT_EQ(f.list->VerticalOffset(), 0);
}

TEST(ListViewScrolling, WheelStepRepaintsOnlyTheList) {
  ListOnForm f(100);
  const TRect listRect = f.list->CachedRect();
  f.window().recordPushes(true);
  f.wheel(f.row(2), -120);
  EXPECT_EQ(f.list->VerticalOffset(), -20);
  // Every row moved: the window moves the rows' part inside the border and left of the bar,
  // then takes the row that came into view and the thumb; nothing beyond the list.
  const int bar = f.list->VerticalBar()->Width();
  const TRect rows{listRect.left + 1, listRect.top + 1, listRect.right - 1 - bar,
                   listRect.bottom - 1};
  ASSERT_FALSE(f.window().pushes().empty());
  for (const Window::Push &p : f.window().pushes()) {
    EXPECT_FALSE(p.full);
    EXPECT_EQ(p.rect.intersected(listRect), p.rect);
  }
  EXPECT_EQ(f.window().pushes().front().rect, rows);
  // Row 1 is now drawn where row 0 was.
  EXPECT_EQ(f.list->Items(1)->ItemRect.top, 0);
  f.wheel(f.row(2), 120);
  EXPECT_EQ(f.list->VerticalOffset(), 0);
}

// The bar's positions are the list's offsets: the wheel ends where the last row ends at the
// viewport's bottom, and a step back up from there is a whole row.
TEST(ListViewScrolling, TheWheelReachesTheLastRowAndStepsBackAWholeRow) {
  ListOnForm f(100);
  f.list->SetBounds(20, 20, 300, 211);
  const int end = f.list->ViewportHeight() - 100 * 20;
  ASSERT_NE(end % 20, 0) << "the last step is a part of a row";
  const TPoint over = PlainForm::At(*f.list, 100, 100);
  for (int i = 0; i < 100 && f.list->VerticalOffset() != end; ++i)
    f.wheel(over, -120);
  ASSERT_EQ(f.list->VerticalOffset(), end);
  EXPECT_EQ(f.list->VerticalBar()->Position(), -end);
  EXPECT_EQ(f.list->VerticalBar()->LastPosition(), -end);
  f.wheel(over, 120);
  EXPECT_EQ(f.list->VerticalOffset(), end + 20);
}

// Rows scrolled away above or below keep the rectangles they had; changing them must draw
// nothing over the rows now in their place.
TEST(ListViewScrolling, ChangingRowsOutOfViewDrawsNothing) {
  ListOnForm f(100);
  for (const int delta : {-120, -120, -120, -120, -120, -120, 120})
    f.wheel(PlainForm::At(*f.list, 100, 100), delta);
  ASSERT_EQ(f.list->VerticalOffset(), -100);
  const std::vector<std::uint32_t> before = f.shown();
  f.window().recordPushes(true);
  // Row 0 was drawn at the top, row 16 near the bottom before the last step up; row 99 never.
  for (const int index : {0, 1, 16, 99}) {
    f.list->Items(index)->SetCaption("changed");
    f.list->Items(index)->SetSelected(true);
  }
  EXPECT_TRUE(f.window().pushes().empty());
  EXPECT_EQ(f.shown(), before);
  f.list->Invalidate(); // a full repaint draws the same rows
  EXPECT_EQ(f.shown(), before);
}

TEST(ListViewScrolling, AWheelStepDrawsWhatAFullRepaintDraws) {
  ListOnForm f(40, TViewStyle::TvsReport);
  ASSERT_TRUE(f.list->VerticalBarShowing());
  f.move(f.row(3)); // a hot row scrolls with the others
  // Down past the first rows, back up under the header, and down again.
  // What the window shows must match too: it moves its own pixels with the surface's.
  auto windowFace = [&] {
    int w = 0, h = 0;
    return f.window().face(w, h);
  };
  for (const int delta : {-120, -120, -120, 120, 120, 120, 120, -120}) {
    const int offset = f.list->VerticalOffset();
    f.wheel(PlainForm::At(*f.list, 100, 100), delta);
    const std::vector<std::uint32_t> scrolled = f.shown();
    const std::vector<std::uint32_t> shownByWindow = windowFace();
    f.list->Invalidate();
    EXPECT_EQ(scrolled, f.shown()) << "after a step of " << delta << " from " << offset;
    EXPECT_TRUE(shownByWindow == windowFace()) << "after a step of " << delta << " from " << offset;
  }
}

TEST(ListViewPointer, HoverRepaintsAndPushesOnlyTheTwoRows) {
  ListOnForm f(20);
  f.move(f.row(1));
  EXPECT_EQ(f.list->HoveredItem(), f.list->Items(1));
  EXPECT_EQ(f.pixel({150, f.list->Items(1)->ItemRect.top + 1}), ArgbOf(kHover));
  f.window().recordPushes(true);
  f.move(f.row(3));
  const TRect origin = f.list->CachedRect();
  const auto rowRect = [&](int i) {
    return f.list->Items(i)->ItemRect.translated(origin.left, origin.top);
  };
  EXPECT_EQ(f.window().pushes(),
            (std::vector<Window::Push>{{rowRect(1), false}, {rowRect(3), false}}));
  EXPECT_EQ(f.pixel({150, f.list->Items(1)->ItemRect.top + 1}), ArgbOf(kNormal));
  EXPECT_EQ(f.pixel({150, f.list->Items(3)->ItemRect.top + 1}), ArgbOf(kHover));
}

TEST(ListViewPointer, ReleaseOutsideThePressedRowIsNoClick) {
  ListOnForm f(5);
  f.move(f.row(1));
  f.press(f.row(1));
  f.move(f.row(3), tarvo::platform::modLeftButton);
  f.release(f.row(3));
  EXPECT_EQ(f.events, (std::vector<std::string>{"up row 1"}));
  EXPECT_TRUE(f.selected().empty());
  f.click(f.row(2));
  EXPECT_EQ(f.events.back(), "click row 2");
  EXPECT_EQ(f.selected(), (std::vector<int>{2}));
  EXPECT_EQ(f.pixel({150, f.list->Items(2)->ItemRect.top + 1}), ArgbOf(kSelected));
}

TEST(ListViewSelection, ClicksWithModifiers) {
  ListOnForm f(8);
  f.list->MultiSelect = true;
  auto clickWith = [&](int index, unsigned modifiers) {
    const TPoint p = f.row(index);
    f.move(p);
    f.press(p);
    f.list->MouseUp(TMouseButton::Left, modifiers, p.x - 20, p.y - 20);
    f.form.SetCaptureControl(nullptr);
  };
  struct Step {
    int row;
    unsigned modifiers;
    std::vector<int> selected;
  };
  const Step steps[] = {
      {2, 0, {2}},
      {5, modCtrl, {2, 5}},
      {5, modCtrl, {2, 5}},     // Ctrl on a selected row leaves it selected
      {4, modShift, {2, 3, 4}}, // from the anchor (the plain click) to the row
      {0, modShift, {0, 1, 2}},
      {6, 0, {6}},
  };
  for (const Step &s : steps) {
    clickWith(s.row, s.modifiers);
    EXPECT_EQ(f.selected(), s.selected) << "row " << s.row << " modifiers " << s.modifiers;
  }
}

TEST(ListViewSelection, RightClickWithoutRightSelectOnlyOpensTheMenuAtThePointer) {
  ListOnForm f(5);
  TDDUIPopupMenu menu;
  menu.ImgBack = SolidRgba(24, 33, {255, 255, 255, 255});
  menu.AddItem("Open");
  f.list->PopupMenu = &menu;
  f.click(f.row(1), TMouseButton::Right);
  EXPECT_TRUE(f.selected().empty());
  ASSERT_TRUE(menu.Showing());
  const Point pointer = f.form.Window().mapToGlobal(f.row(1));
  EXPECT_EQ(menu.LevelForm(0)->Window().geometry().left, pointer.x);
  EXPECT_EQ(menu.LevelForm(0)->Window().geometry().top, pointer.y);
  menu.CloseMenu(true);
  f.list->SupportRightSelect = true;
  f.click(f.row(3), TMouseButton::Right);
  EXPECT_EQ(f.selected(), (std::vector<int>{3}));
  f.list->PopupMenu = nullptr;
}

TEST(ListViewItems, AnItemIsTakenByOneListOnce) {
  ListOnForm f(2);
  TDDUILvItem *item = f.list->Items(1);
  f.list->AddItem(item);
  EXPECT_EQ(f.list->Count(), 2);
  auto *other = new TDDUIListView(&f.form);
  other->AddItem(item);
  EXPECT_EQ(other->Count(), 0) << "another list's item is not taken";
}

TEST(ListViewDelete, TheSelectionMovesToANeighbour) {
  struct Case {
    int rows, selected, deleted;
    int expectedSelected; // index after the deletion, -1 for none
  };
  const Case cases[] = {
      {5, 2, 2, 2},  // the row that took its place
      {5, 4, 4, 3},  // the last row: the new last row
      {5, 1, 3, 1},  // another row deleted: the selection stays
      {1, 0, 0, -1}, // nothing left
  };
  for (const Case &c : cases) {
    ListOnForm f(c.rows);
    f.click(f.row(c.selected));
    f.list->DeleteItem(f.list->Items(c.deleted));
    EXPECT_EQ(f.events.back(), "delete row " + std::to_string(c.deleted));
    const std::vector<int> expected =
        c.expectedSelected < 0 ? std::vector<int>{} : std::vector<int>{c.expectedSelected};
    EXPECT_EQ(f.selected(), expected) << c.rows << " " << c.selected << " " << c.deleted;
    if (c.expectedSelected >= 0) {
      EXPECT_EQ(f.list->Selected(), f.list->Items(c.expectedSelected));
    }
  }
}

TEST(ListViewDelete, DeletingTheHoveredRowLeavesNoneHovered) {
  ListOnForm f(5);
  f.move(f.row(2));
  f.list->DeleteItem(f.list->HoveredItem());
  EXPECT_EQ(f.list->HoveredItem(), nullptr);
  f.move(f.row(2, 151));
  EXPECT_EQ(f.list->HoveredItem(), f.list->Items(2));
}

TEST(ListViewKeys, ArrowsHomeEndAndPagesMoveAndScroll) {
  ListOnForm f(50); // 200 pixels of viewport: 10 rows a page
  f.form.SetFocusedControl(f.list);
  struct Step {
    int key;
    int current;
  };
  const Step steps[] = {{tarvo::platform::keyDown, 0},  {tarvo::platform::keyDown, 1},
                        {tarvo::platform::keyNext, 11}, {tarvo::platform::keyEnd, 49},
                        {tarvo::platform::keyUp, 48},   {tarvo::platform::keyPrior, 38},
                        {tarvo::platform::keyHome, 0}};
  for (const Step &s : steps) {
    f.key(s.key);
    ASSERT_NE(f.list->CurrentItem(), nullptr);
    EXPECT_EQ(f.list->IndexOf(f.list->CurrentItem()), s.current) << "key " << s.key;
    EXPECT_EQ(f.selected(), (std::vector<int>{s.current}));
    const TRect r = f.list->CurrentItem()->ItemRect;
    EXPECT_GE(r.top, 0) << "key " << s.key;
    EXPECT_LE(r.bottom, f.list->Height()) << "key " << s.key;
  }
}

// Pixels of the keyboard's focus ring on each row.
std::vector<int> FocusRingPixels(const ListOnForm &f) {
  std::vector<int> counts;
  for (int i = 0; i < f.list->Count(); ++i) {
    const TRect r = f.list->Items(i)->ItemRect;
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        n += f.pixel({x, y}) == kFocusColour ? 1 : 0;
    counts.push_back(n);
  }
  return counts;
}

TEST(ListViewKeys, TheFocusedListFramesTheRowTheKeysActOn) {
  ListOnForm f(3);
  auto *other = new TDDUIStdButton(&f.form);
  other->SetBounds(20, 240, 100, 25);
  f.form.RedrawAll();
  const auto ringOn = [&](int row) {
    const std::vector<int> pixels = FocusRingPixels(f);
    std::vector<bool> framed;
    for (int n : pixels)
      framed.push_back(n > 100);
    std::vector<bool> want(pixels.size(), false);
    if (row >= 0)
      want[std::size_t(row)] = true;
    return framed == want;
  };
  EXPECT_TRUE(ringOn(-1)) << "no focus, no frame";
  f.form.SetFocusedControl(other);
  f.key(tarvo::platform::keyTab);
  ASSERT_EQ(f.form.FocusedControl(), f.list);
  EXPECT_TRUE(ringOn(0)) << "none current: the first row, where Down goes";
  f.key(tarvo::platform::keyDown);
  EXPECT_TRUE(ringOn(0));
  f.key(tarvo::platform::keyDown);
  EXPECT_TRUE(ringOn(1)) << "the frame follows the current row";
  f.key(tarvo::platform::keyTab);
  EXPECT_TRUE(ringOn(-1)) << "the focus went on";
  EXPECT_EQ(f.selected(), std::vector<int>{1});
  f.key(tarvo::platform::keyTab, modShift);
  EXPECT_TRUE(ringOn(1)) << "back on the selected row";
  f.key(tarvo::platform::keyDown);
  EXPECT_EQ(f.selected(), std::vector<int>{2}) << "the keys go on from the selection";
  EXPECT_TRUE(ringOn(2));
  f.click(f.row(0));
  EXPECT_TRUE(ringOn(0)) << "a click moves the frame with the current row";
}

TEST(ListViewDrawing, OwnerDrawWithoutDefaultGetsOpaqueRowAndNoBuiltInLook) {
  ListOnForm f(3);
  f.list->OnItemOwnerDraw = [](TDduiSurface &canvas, int, TDDUILvItem *item, bool &defaultDraw) {
    canvas.FillRect(item->ItemRect, 0x0000FF00); // green with alpha 0, as platform drawing leaves
    defaultDraw = false;
  };
  f.list->Invalidate();
  EXPECT_EQ(f.pixel({150, f.list->Items(1)->ItemRect.top + 1}), Argb(255, 0, 255, 0));
}

TEST(ListViewDrawing, ReportRowsShowSubItemsInTheirColumns) {
  ListOnForm f(2, TViewStyle::TvsReport);
  f.list->Items(0)->AddSubItem("a sub-item much too long for a column of one hundred and twenty");
  const TDDUILvSubitem &sub = f.list->Items(0)->SubItems()[0];
  EXPECT_EQ(sub.Rect.left, f.list->Columns(1)->HeadRect.left);
  EXPECT_TRUE(sub.Truncated);
  EXPECT_EQ(f.list->Items(0)->TextRect.right, f.list->Columns(0)->HeadRect.right);
}
