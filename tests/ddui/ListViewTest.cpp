#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIPopupMenu.h"
#include "Controls/DDUI/DDUIScrollBar.h"
#include "PlainForm.h"
#include "PngFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::modCtrl;
using tarvo::platform::modShift;
using tarvo::platform::Point;
using tarvo::platform::Window;

namespace {

constexpr Rgba kNormal{255, 255, 255, 255}, kHover{200, 220, 255, 255}, kSelected{40, 90, 200, 255},
    kDisabled{150, 150, 150, 255}, kHeader{220, 220, 220, 255};

std::uint32_t ArgbOf(Rgba c) {
  return Argb(c[3], c[0], c[1], c[2]);
}

// Four row looks side by side, 10 x 10 each.
TPngImage RowStrip() {
  return MakePng(40, 10, [](int x, int) {
    const Rgba looks[] = {kNormal, kHover, kSelected, kDisabled};
    return looks[x / 10];
  });
}

struct ListOnForm : PlainForm {
  TDDUIListView *list;
  std::vector<std::string> events;
  explicit ListOnForm(int rows, TViewStyle style = TViewStyle::TvsList, int itemHeight = 20)
      : PlainForm(400, 500) {
    list = new TDDUIListView(&form);
    list->SetBounds(20, 20, 300, 201);
    list->ViewStyle = style;
    list->Itemheight = itemHeight;
    list->MarginItem = 0;
    list->Imgitem = RowStrip();
    list->ItemStateCount = 4;
    list->itemsplit = {2, 0, 8, 0};
    list->ImgHeader = SolidRgba(30, 19, kHeader);
    list->HeaderStateCount = 1;
    list->HeaderHeight = 19;
    TDDUIScrollBarRes bar;
    bar.ImgBack = SolidRgba(14, 14, {230, 230, 230, 255});
    bar.BackStateCount = 1;
    bar.ImgSlider = SolidRgba(14, 23, {100, 100, 100, 255});
    bar.SliderStateCount = 1;
    bar.SliderSplit = {0, 7, 0, 16};
    list->VerScrollRes = bar;
    list->Prepare();
    if (style == TViewStyle::TvsReport)
      for (const char *caption : {"Name", "Size"}) {
        auto *column = new TDDUILvHeadItem;
        column->Caption = caption;
        column->Width = 120;
        list->AddColumn(column);
      }
    list->BeginUpdate();
    for (int i = 0; i < rows; ++i)
      list->AddItem(MakeItem("row " + std::to_string(i)));
    list->EndUpdate();
    list->OnItemClick = [this](TDDUIListView *, TDDUILvItem *item) {
      events.push_back("click " + item->Caption());
    };
    list->OnItemMouseUP = [this](TDDUIListView *, TDduiSurface &, TDDUILvItem *item, unsigned, int,
                                 int) { events.push_back("up " + item->Caption()); };
    list->OnItemDataDelete = [this](TDDUIListView *, TDDUILvItem *item) {
      events.push_back("delete " + item->Caption());
    };
    form.RedrawAll();
  }
  // The form, and so the list, outlives the event log.
  ~ListOnForm() { list->OnItemDataDelete = nullptr; }
  static TDDUILvItem *MakeItem(const std::string &caption) {
    auto *item = new TDDUILvItem;
    item->SetCaption(caption);
    return item;
  }
  TPoint row(int index, int x = 150) const {
    const TRect r = list->Items(index)->ItemRect;
    return At(*list, x, r.top + r.height() / 2);
  }
  // Every pixel of the list as the window shows it, row by row.
  std::vector<std::uint32_t> shown() const {
    const TRect r = list->CachedRect();
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        pixels.push_back(form.Surface().Pixel(x, y));
    return pixels;
  }
  std::uint32_t pixel(TPoint local) const {
    const TPoint p = At(*list, local.x, local.y);
    return form.Surface().Pixel(p.x, p.y);
  }
  std::vector<int> selected() const {
    std::vector<int> out;
    for (int i = 0; i < list->Count(); ++i)
      if (list->Items(i)->Selected())
        out.push_back(i);
    return out;
  }
};

} // namespace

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
  EXPECT_EQ(f.list->VerticalBar()->Max(), 460);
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
  // Every row moved: the rows' part inside the border goes out, and nothing beyond the list.
  const TRect rows{listRect.left + 1, listRect.top + 1, listRect.right - 1, listRect.bottom - 1};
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
  for (const int delta : {-120, -120, -120, 120, 120, 120, 120, -120}) {
    const int offset = f.list->VerticalOffset();
    f.wheel(PlainForm::At(*f.list, 100, 100), delta);
    const std::vector<std::uint32_t> scrolled = f.shown();
    f.list->Invalidate();
    EXPECT_EQ(scrolled, f.shown()) << "after a step of " << delta << " from " << offset;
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

// --- report style: the horizontal bar, the header's splits and drags, hints for cut text -----

namespace {

constexpr Rgba kHorTrack{210, 225, 240, 255}, kHorThumb{60, 60, 60, 255},
    kSplitNormal{220, 220, 220, 255}, kSplitPressed{200, 0, 0, 255}, kSplitHovered{0, 160, 0, 255};

// A report list whose columns are wider than it once a third one is added: 120 + 120 + 100
// and three splits of 3 in a header 298 wide.
struct WideReport : ListOnForm {
  explicit WideReport(int rows, int thirdWidth = 100) : ListOnForm(rows, TViewStyle::TvsReport) {
    TDDUIScrollBarRes bar;
    bar.ImgBack = SolidRgba(30, 14, kHorTrack);
    bar.BackStateCount = 1;
    bar.ImgSlider = SolidRgba(30, 14, kHorThumb);
    bar.SliderStateCount = 1;
    bar.SliderSplit = {6, 0, 24, 0};
    bar.ShowButton = false;
    list->HorScrollRes = bar;
    list->ImgHeaderSplit = MakePng(9, 19, [](int x, int) {
      const Rgba looks[] = {kSplitNormal, kSplitPressed, kSplitHovered};
      return looks[x / 3];
    });
    list->HeaderSplitStateCount = 3;
    list->Prepare();
    auto *kind = new TDDUILvHeadItem;
    kind->Caption = "Kind";
    kind->Width = thirdWidth;
    list->AddColumn(kind);
    for (int i = 0; i < rows; ++i) {
      list->Items(i)->AddSubItem("size " + std::to_string(i));
      list->Items(i)->AddSubItem("kind " + std::to_string(i));
    }
    form.RedrawAll();
  }
  TPoint header(int x) const { return At(*list, x, 10); }
  TPoint split(int column) const {
    const TRect s = list->Columns(column)->SplitRect;
    return header(s.left + 1);
  }
  int headerLeft() const { return list->HeaderRect().left; }
};

} // namespace

TEST(ListViewHorizontal, TheBarShowsForWideColumnsAndMakesRoomForItself) {
  struct Case {
    int rows, thirdWidth;
    bool horizontal, vertical;
  };
  const Case cases[] = {
      {3, 40, false, false}, // 120 + 120 + 40 + 9 fits in 298
      {3, 100, true, false}, // 349 does not
      {40, 40, true, true},  // fits beside nothing, but not beside the vertical bar
      {40, 100, true, true},
  };
  for (const Case &c : cases) {
    WideReport f(c.rows, c.thirdWidth);
    const std::string label = std::to_string(c.rows) + " rows, " + std::to_string(c.thirdWidth);
    ASSERT_EQ(f.list->HorizontalBarShowing(), c.horizontal) << label;
    EXPECT_EQ(f.list->VerticalBarShowing(), c.vertical) << label;
    const int columns = 120 + 120 + c.thirdWidth + 9;
    const int barWidth = c.vertical ? f.list->VerticalBar()->Width() : 0;
    if (!c.horizontal) {
      EXPECT_EQ(f.list->ContentHeight(), c.rows * 20) << label;
      continue;
    }
    const TDDUIScrollBar &bar = *f.list->HorizontalBar();
    EXPECT_EQ(bar.Max(), columns) << label;
    EXPECT_EQ(bar.PageSize(), 298 - barWidth) << label;
    // Along the bottom inside the border, up to the vertical bar, which stops above it.
    EXPECT_EQ(bar.BoundsRect(), (TRect{1, 200 - 14, 299 - barWidth, 200})) << label;
    if (c.vertical) {
      EXPECT_EQ(f.list->VerticalBar()->BoundsRect().bottom, bar.Top()) << label;
    }
    // The content counts the bar: the last row can scroll to just above it.
    EXPECT_EQ(f.list->ContentHeight(), c.rows * 20 + 14) << label;
    EXPECT_EQ(f.pixel({150, 193}), ArgbOf(kHorThumb)) << label;
  }
  WideReport f(3);
  f.list->ClearColumns();
  EXPECT_FALSE(f.list->HorizontalBarShowing());
  EXPECT_EQ(f.list->HorizontalOffset(), 0);
}

TEST(ListViewHorizontal, TheThumbTheHeaderAndTheRowsMoveTogether) {
  WideReport f(5);
  TDDUIScrollBar &bar = *f.list->HorizontalBar();
  const TRect thumb = bar.Geometry().Slider;
  const TPoint grip = PlainForm::At(bar, thumb.left + thumb.width() / 2, 7);
  f.move(grip);
  f.press(grip);
  f.move({grip.x + 20, grip.y}, tarvo::platform::modLeftButton);
  f.release({grip.x + 20, grip.y});
  const int offset = f.list->HorizontalOffset();
  ASSERT_LT(offset, 0);
  EXPECT_EQ(offset, -bar.Position());
  EXPECT_EQ(f.list->Columns(0)->HeadRect.left, f.headerLeft() + offset);
  EXPECT_EQ(f.list->Columns(1)->HeadRect.left, f.headerLeft() + offset + 123);
  const TDDUILvItem &row = *f.list->Items(0);
  EXPECT_EQ(row.ItemRect.left, offset + 2);
  EXPECT_EQ(row.SubItems()[0].Rect.left, f.list->Columns(1)->HeadRect.left);
  // What the moves drew is what a full repaint draws.
  const std::vector<std::uint32_t> moved = f.shown();
  f.list->Invalidate();
  EXPECT_EQ(f.shown(), moved);

  // Dragged to the end, the last column's split meets the view's right edge and goes no further.
  f.move(grip);
  f.press(grip);
  f.move({grip.x + 400, grip.y}, tarvo::platform::modLeftButton);
  f.release({grip.x + 400, grip.y});
  EXPECT_EQ(f.list->HorizontalOffset(), -(349 - 298));
  EXPECT_EQ(f.list->Columns(2)->SplitRect.right, f.list->HeaderRect().right);
}

TEST(ListViewHorizontal, WheelAndKeysScrollAcross) {
  struct Case {
    int rows;
    unsigned modifiers;
    bool across;
  };
  const Case cases[] = {
      {3, 0, true},         // no vertical bar: the wheel goes across
      {40, 0, false},       // the vertical bar takes the wheel
      {40, modShift, true}, // unless Shift is held
  };
  for (const Case &c : cases) {
    WideReport f(c.rows);
    f.list->MouseWheel(-120, c.modifiers, 100, 100);
    EXPECT_EQ(f.list->HorizontalOffset() < 0, c.across) << c.rows << " " << c.modifiers;
    EXPECT_EQ(f.list->VerticalOffset() < 0, !c.across) << c.rows << " " << c.modifiers;
  }
  WideReport f(3);
  f.form.SetFocusedControl(f.list);
  f.key(tarvo::platform::keyRight);
  f.key(tarvo::platform::keyRight);
  EXPECT_EQ(f.list->HorizontalOffset(), -2 * f.list->HorizontalBar()->SmallChange);
  f.key(tarvo::platform::keyLeft);
  EXPECT_EQ(f.list->HorizontalOffset(), -f.list->HorizontalBar()->SmallChange);
}

// A row reaching under the horizontal bar repaints the bar over itself; rows scrolled to the
// left still push only their own rectangles.
TEST(ListViewHorizontal, HoverRepaintsOnlyTheRowsAndKeepsTheBarOnTop) {
  WideReport f(20);
  f.list->MouseWheel(-120, modShift, 100, 100);
  ASSERT_LT(f.list->HorizontalOffset(), 0);
  const TRect bar = f.list->HorizontalBar()->BoundsRect();
  const TRect above = f.list->Items(7)->ItemRect; // 160..180, above the bar
  ASSERT_LE(above.bottom, bar.top);
  const TRect last = f.list->Items(8)->ItemRect; // 180..200, partly under it
  ASSERT_GT(last.bottom, bar.top);
  ASSERT_LT(last.left, bar.left + 5);
  const std::uint32_t barPixel = f.pixel({bar.left + 5, bar.top + 7});
  f.move(f.row(7));
  f.window().recordPushes(true);
  f.move(PlainForm::At(*f.list, 150, last.top + 1));
  EXPECT_EQ(f.list->HoveredItem(), f.list->Items(8));
  const TRect origin = f.list->CachedRect();
  const auto pushed = [&](const TRect &r) {
    return Window::Push{r.intersected(f.list->ClientRect()).translated(origin.left, origin.top),
                        false};
  };
  EXPECT_EQ(f.window().pushes(), (std::vector<Window::Push>{pushed(above), pushed(last)}));
  EXPECT_EQ(f.pixel({bar.left + 5, bar.top + 7}), barPixel);
  EXPECT_EQ(f.pixel({150, last.top + 1}), ArgbOf(kHover));
}

TEST(ListViewHeader, ASplitDragResizesDownToTheMinimumOnly) {
  WideReport f(3);
  f.list->CanResizeColumn = true;
  const TPoint split = f.split(0);
  f.move(split);
  EXPECT_EQ(f.list->Header().HoveredSplit(), 0);
  EXPECT_EQ(f.window().cursor(), tarvo::platform::CursorShape::SizeHor);
  EXPECT_EQ(f.pixel({f.list->Columns(0)->SplitRect.left, 10}), ArgbOf(kSplitHovered));
  f.press(split);
  f.move({split.x + 30, split.y}, tarvo::platform::modLeftButton);
  EXPECT_EQ(f.list->Columns(0)->Width, 150);
  EXPECT_EQ(f.pixel({f.list->Columns(0)->SplitRect.left, 10}), ArgbOf(kSplitPressed));
  // The next column and its sub-items follow the split.
  EXPECT_EQ(f.list->Items(0)->SubItems()[0].Rect.left, f.list->Columns(1)->HeadRect.left);
  EXPECT_EQ(f.list->Columns(1)->HeadRect.left, f.headerLeft() + 153);
  f.move({split.x - 300, split.y}, tarvo::platform::modLeftButton);
  EXPECT_EQ(f.list->Columns(0)->Width, TDduiListHeader::kMinColumnWidth);
  f.release({split.x - 300, split.y});
  EXPECT_EQ(f.list->Header().ResizingColumn(), -1);
  f.move(f.row(1));
  EXPECT_EQ(f.window().cursor(), tarvo::platform::CursorShape::Arrow);
  EXPECT_EQ(f.pixel({f.list->Columns(0)->SplitRect.left, 10}), ArgbOf(kSplitNormal));

  // Without CanResizeColumn a split is part of its column's header.
  f.list->CanResizeColumn = false;
  const int width = f.list->Columns(1)->Width;
  f.move(f.split(1));
  EXPECT_EQ(f.list->Header().HoveredSplit(), -1);
  f.press(f.split(1));
  f.move({f.split(1).x + 30, 30}, tarvo::platform::modLeftButton);
  f.release({f.split(1).x + 30, 30});
  EXPECT_EQ(f.list->Columns(1)->Width, width);
}

TEST(ListViewHeader, TheStretchingColumnTakesUpWidthChanges) {
  struct Case {
    int stretching; // -1: none
    bool hiddenFirst;
    int newWidth;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {1, false, 350, {120, 170, 100}},
      {1, false, 100, {120, TDduiListHeader::kMinColumnWidth, 100}},
      {-1, false, 350, {120, 120, 100}},
      {0, true, 350, {120, 120, 150}}, // the first visible one that stretches
  };
  for (const Case &c : cases) {
    WideReport f(3);
    for (int i = 0; i < 3; ++i)
      f.list->Columns(i)->Stretch = i == c.stretching || (c.hiddenFirst && i == 2);
    f.list->Columns(0)->Visible = !c.hiddenFirst;
    f.list->Invalidate();
    f.list->SetBounds(20, 20, c.newWidth, 201);
    std::vector<int> widths;
    for (int i = 0; i < 3; ++i)
      widths.push_back(f.list->Columns(i)->Width);
    EXPECT_EQ(widths, c.widths) << c.stretching << " " << c.newWidth;
  }
  // Columns are made for the width the list has when they are added, not an earlier one.
  ListOnForm later(3, TViewStyle::TvsReport);
  later.list->SetBounds(20, 20, 340, 201);
  auto *column = new TDDUILvHeadItem;
  column->Stretch = true;
  later.list->AddColumn(column);
  later.list->SetBounds(20, 20, 360, 201);
  EXPECT_EQ(column->Width, 120);
  EXPECT_EQ(later.list->Columns(0)->Width, 120);
}

TEST(ListViewHeader, ADraggedColumnCarriesItsSubItemsAndAClickStaysAClick) {
  WideReport f(3, 40);
  f.list->CanDragColumn = true;
  std::vector<int> clicks;
  f.list->OnHeadClickEvent = [&](TDDUIListView *, TDDUILvHeadItem *, int index) {
    clicks.push_back(index);
  };
  // A press that wobbles a little is still a click.
  const TPoint kind = f.header(f.list->Columns(2)->HeadRect.left + 10);
  f.move(kind);
  f.press(kind);
  f.move({kind.x + 3, kind.y}, tarvo::platform::modLeftButton);
  f.release({kind.x + 3, kind.y});
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  EXPECT_EQ(f.list->ColumnOrder(), (std::vector<int>{0, 1, 2}));

  // "Kind" dropped over the left half of "Name" goes first.
  f.press(kind);
  const TPoint drop = f.header(f.list->Columns(0)->HeadRect.left + 20);
  f.move(drop, tarvo::platform::modLeftButton);
  EXPECT_TRUE(f.list->Header().Dragging());
  f.release(drop);
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  EXPECT_EQ(f.list->ColumnOrder(), (std::vector<int>{2, 0, 1}));
  const TDDUILvItem &row = *f.list->Items(1);
  EXPECT_EQ(f.list->Columns(2)->HeadRect.left, f.headerLeft());
  EXPECT_EQ(row.SubItems()[1].Rect.left, f.list->Columns(2)->HeadRect.left);
  EXPECT_EQ(row.SubItems()[0].Rect.left, f.list->Columns(1)->HeadRect.left);
  EXPECT_EQ(row.TextRect.left, f.list->Columns(0)->HeadRect.left + 2);
  EXPECT_EQ(row.TextRect.right, f.list->Columns(0)->HeadRect.right);

  // Dropped past the last column, a column goes last.
  f.list->MoveColumn(2, 3);
  EXPECT_EQ(f.list->ColumnOrder(), (std::vector<int>{0, 1, 2}));
}

TEST(ListViewHeader, TheSortArrowShowsTheDirectionRightOfTheCaption) {
  constexpr Rgba kUp{255, 0, 0, 255}, kDown{0, 0, 255, 255};
  ListOnForm f(2, TViewStyle::TvsReport);
  f.list->ImgHeaderArrow = MakePng(20, 6, [&](int x, int) { return x < 10 ? kUp : kDown; });
  f.list->Prepare();
  TDDUILvHeadItem &column = *f.list->Columns(1);
  const auto arrowLooks = [&] {
    std::vector<std::uint32_t> found;
    const TRect head = column.HeadRect;
    for (int x = head.left; x < head.right; ++x)
      if (const std::uint32_t p = f.pixel({x, 10}); p == ArgbOf(kUp) || p == ArgbOf(kDown))
        if (found.empty() || found.back() != p)
          found.push_back(p);
    return found;
  };
  column.ShowArrow = true;
  f.list->Invalidate();
  EXPECT_TRUE(arrowLooks().empty()) << "no direction, no arrow";
  for (const auto &[direction, look] : {std::pair{1, kUp}, std::pair{2, kDown}}) {
    column.SortDirection = direction;
    f.list->Invalidate();
    EXPECT_EQ(arrowLooks(), (std::vector<std::uint32_t>{ArgbOf(look)})) << direction;
  }
  column.ShowArrow = false;
  f.list->Invalidate();
  EXPECT_TRUE(arrowLooks().empty());
}

TEST(ListViewHints, OnlyCutTextShowsAndMovingOffWithdrawsIt) {
  const std::string longCaption = "a caption far too long for a column one hundred and twenty wide";
  const std::string longSub = "a size far too long for a column one hundred and twenty wide";
  WideReport f(3, 40);
  f.list->Hint = "the list's own";
  f.list->Items(0)->SetCaption(longCaption);
  f.list->Items(0)->SubItems()[0].Caption = longSub;
  f.list->Invalidate();
  ASSERT_TRUE(f.list->Items(0)->SubItems()[0].Truncated);
  ASSERT_FALSE(f.list->Items(1)->SubItems()[0].Truncated);
  struct Step {
    int row, x;
    std::string hint;
  };
  const Step steps[] = {
      {0, 60, longCaption}, {0, 80, longCaption}, // moving along the same text keeps it
      {1, 60, ""},          {0, 180, longSub},    {0, 295, ""}, // right of the columns
      {1, 180, ""},         {0, 60, longCaption},
  };
  for (const Step &s : steps) {
    f.move(f.row(s.row, s.x));
    EXPECT_EQ(f.window().hintText(), s.hint) << "row " << s.row << " at " << s.x;
    EXPECT_EQ(f.list->Hint, s.hint.empty() ? "the list's own" : s.hint);
  }
  tarvo::platform::sendMouseLeave(f.window());
  EXPECT_EQ(f.window().hintText(), "");
  EXPECT_EQ(f.list->Hint, "the list's own");

  // In list style the caption counts against the whole row.
  ListOnForm list(2);
  list.list->Items(0)->SetCaption(longCaption + ", and longer still than a row of three hundred");
  list.move(list.row(1));
  EXPECT_EQ(list.window().hintText(), "");
  list.move(list.row(0, 250));
  EXPECT_EQ(list.window().hintText(), list.list->Items(0)->Caption());
}
