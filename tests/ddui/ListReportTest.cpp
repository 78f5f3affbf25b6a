// Report lists: the horizontal bar, the header's splits and drags, the sort arrow, and hints for
// cut text.
#include "Controls/DDUI/DDUIScrollBar.h"
#include "ListOnForm.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::modShift;
using tarvo::platform::Window;

namespace {

// Distinct colours for the bar and for the three split looks, so the pixel checks can tell them
// apart.
constexpr Rgba kHorTrack{210, 225, 240, 255}, kHorThumb{60, 60, 60, 255},
    kSplitNormal{220, 220, 220, 255}, kSplitPressed{200, 0, 0, 255}, kSplitHovered{0, 160, 0, 255};

// A report list whose columns are wider than it once a third one is added: 120 + 120 + 100
// and three splits of 3 in a header 298 wide.
struct WideReport : ListOnForm {
  // ListOnForm already added Name and Size at 120 each, so the third column's width decides
  // whether the header overflows.
  explicit WideReport(int rows, int thirdWidth = 100) : ListOnForm(rows, TViewStyle::TvsReport) {
    TDDUIScrollBarRes bar;
    bar.ImgBack = SolidRgba(30, 14, kHorTrack);
    bar.BackStateCount = 1;
    bar.ImgSlider = SolidRgba(30, 14, kHorThumb);
    bar.SliderStateCount = 1;
    bar.SliderSplit = {6, 0, 24, 0};
    bar.ShowButton = false;
    list->HorScrollRes = bar;
    // Three 3-pixel looks side by side (normal, pressed, hovered). x / 3 picks one, and
    // HeaderSplitStateCount 3 cuts the image into them.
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
    // Each row gets one sub-item per extra column: sub-item 0 goes under Size and sub-item 1 under
    // Kind.
    for (int i = 0; i < rows; ++i) {
      list->Items(i)->AddSubItem("size " + std::to_string(i));
      list->Items(i)->AddSubItem("kind " + std::to_string(i));
    }
    form.RedrawAll();
  }
  // y 10 lies inside the 19-pixel header.
  TPoint header(int x) const { return At(*list, x, 10); }
  // One pixel into the split, which is 3 wide.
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
    // The full header width is 120 + 120 + the third width + three splits of 3; with 100 that is
    // 349.
    const int columns = 120 + 120 + c.thirdWidth + 9;
    const int barWidth = c.vertical ? f.list->VerticalBar()->Width() : 0;
    if (!c.horizontal) {
      EXPECT_EQ(f.list->ContentHeight(), c.rows * 20) << label;
      continue;
    }
    const TDDUIScrollBar &bar = *f.list->HorizontalBar();
    // The page is the header's 298 less the vertical bar when it shows.
    EXPECT_EQ(bar.PageSize(), 298 - barWidth) << label;
    EXPECT_EQ(bar.LastPosition(), columns - bar.PageSize()) << label;
    // Along the bottom inside the border, up to the vertical bar, which stops above it.
    EXPECT_EQ(bar.BoundsRect(), (TRect{1, 200 - 14, 299 - barWidth, 200})) << label;
    if (c.vertical) {
      // When both bars show, the vertical bar ends where the horizontal one begins.
      EXPECT_EQ(f.list->VerticalBar()->BoundsRect().bottom, bar.Top()) << label;
    }
    // The content counts the bar: the last row can scroll to just above it.
    EXPECT_EQ(f.list->ContentHeight(), c.rows * 20 + 14) << label;
    // y 193 lies inside the bar's rows 186 to 200, and at offset 0 the thumb covers x 150.
    EXPECT_EQ(f.pixel({150, 193}), ArgbOf(kHorThumb)) << label;
  }
  WideReport f(3);
  // With no columns there is nothing to scroll across: the bar goes and the offset returns to 0.
  f.list->ClearColumns();
  EXPECT_FALSE(f.list->HorizontalBarShowing());
  EXPECT_EQ(f.list->HorizontalOffset(), 0);
}

TEST(ListViewHorizontal, TheThumbTheHeaderAndTheRowsMoveTogether) {
  WideReport f(5);
  TDDUIScrollBar &bar = *f.list->HorizontalBar();
  const TRect thumb = bar.Geometry().Slider;
  // Grabs the thumb at its middle, in the bar's own coordinates; y 7 is half the bar's 14.
  const TPoint grip = PlainForm::At(bar, thumb.left + thumb.width() / 2, 7);
  f.move(grip);
  f.press(grip);
  f.move({grip.x + 20, grip.y}, tarvo::platform::modLeftButton);
  f.release({grip.x + 20, grip.y});
  const int offset = f.list->HorizontalOffset();
  ASSERT_LT(offset, 0);
  // The content offset is the bar position negated.
  EXPECT_EQ(offset, -bar.Position());
  EXPECT_EQ(f.list->Columns(0)->HeadRect.left, f.headerLeft() + offset);
  // 123 is the first column's 120 plus its 3-pixel split.
  EXPECT_EQ(f.list->Columns(1)->HeadRect.left, f.headerLeft() + offset + 123);
  const TDDUILvItem &row = *f.list->Items(0);
  // Rows move with the columns: the item rectangle starts 2 pixels right of the scrolled origin.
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
  // Dragged far past the end, the offset stops at 349 - 298 = 51.
  EXPECT_EQ(f.list->HorizontalOffset(), -(349 - 298));
  EXPECT_EQ(f.list->Columns(2)->SplitRect.right, f.list->HeaderRect().right);
  // Clearing the rows takes the columns back to the start, the bar with them.
  f.list->Clear();
  ASSERT_TRUE(f.list->HorizontalBarShowing());
  EXPECT_EQ(f.list->HorizontalOffset(), 0);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(f.list->Columns(0)->HeadRect.left, f.headerLeft());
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
    // Called directly: one step down at list point 100,100 with the case's modifiers. Exactly one
    // of the two offsets must move.
    f.list->MouseWheel(-120, c.modifiers, 100, 100);
    EXPECT_EQ(f.list->HorizontalOffset() < 0, c.across) << c.rows << " " << c.modifiers;
    EXPECT_EQ(f.list->VerticalOffset() < 0, !c.across) << c.rows << " " << c.modifiers;
  }
  WideReport f(3);
  f.form.SetFocusedControl(f.list);
  f.key(tarvo::platform::keyRight);
  f.key(tarvo::platform::keyRight);
  // Each Right press scrolls across by SmallChange, and Left scrolls back by one.
  EXPECT_EQ(f.list->HorizontalOffset(), -2 * f.list->HorizontalBar()->SmallChange);
  f.key(tarvo::platform::keyLeft);
  EXPECT_EQ(f.list->HorizontalOffset(), -f.list->HorizontalBar()->SmallChange);
}

// A row reaching under the horizontal bar repaints the bar over itself; rows scrolled to the
// left still push only their own rectangles.
TEST(ListViewHorizontal, HoverRepaintsOnlyTheRowsAndKeepsTheBarOnTop) {
  // Twenty rows need a vertical bar, so the wheel scrolls across only with Shift held.
  WideReport f(20);
  f.list->MouseWheel(-120, modShift, 100, 100);
  ASSERT_LT(f.list->HorizontalOffset(), 0);
  const TRect bar = f.list->HorizontalBar()->BoundsRect();
  const TRect above = f.list->Items(7)->ItemRect; // 160..180, above the bar
  ASSERT_LE(above.bottom, bar.top);
  const TRect last = f.list->Items(8)->ItemRect; // 180..200, partly under it
  ASSERT_GT(last.bottom, bar.top);
  ASSERT_LT(last.left, bar.left + 5);
  // The bar's pixel is read before the hover, to show later that row 8's repaint does not cover
  // it.
  const std::uint32_t barPixel = f.pixel({bar.left + 5, bar.top + 7});
  f.move(f.row(7));
  // Recording starts once row 7 is hovered, so the move onto row 8 pushes row 7 losing the hover
  // and row 8 gaining it.
  f.window().recordPushes(true);
  f.move(PlainForm::At(*f.list, 150, last.top + 1));
  EXPECT_EQ(f.list->HoveredItem(), f.list->Items(8));
  const TRect origin = f.list->CachedRect();
  // Pushes are clipped to the client rectangle and moved to window coordinates, so a row scrolled
  // left pushes only its visible part.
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
  // Hovering a resizable split shows the horizontal sizing cursor.
  EXPECT_EQ(f.window().cursor(), tarvo::platform::CursorShape::SizeHor);
  EXPECT_EQ(f.pixel({f.list->Columns(0)->SplitRect.left, 10}), ArgbOf(kSplitHovered));
  f.press(split);
  f.move({split.x + 30, split.y}, tarvo::platform::modLeftButton);
  // Thirty pixels right of the grab widen Name from 120 to 150.
  EXPECT_EQ(f.list->Columns(0)->Width, 150);
  EXPECT_EQ(f.pixel({f.list->Columns(0)->SplitRect.left, 10}), ArgbOf(kSplitPressed));
  // The next column and its sub-items follow the split.
  EXPECT_EQ(f.list->Items(0)->SubItems()[0].Rect.left, f.list->Columns(1)->HeadRect.left);
  // 153 is the new 150 plus the 3-pixel split.
  EXPECT_EQ(f.list->Columns(1)->HeadRect.left, f.headerLeft() + 153);
  // Three hundred pixels left would make the width negative, so it stops at kMinColumnWidth.
  f.move({split.x - 300, split.y}, tarvo::platform::modLeftButton);
  EXPECT_EQ(f.list->Columns(0)->Width, TDduiListHeader::kMinColumnWidth);
  f.release({split.x - 300, split.y});
  // -1 means that no column is being resized. HoveredSplit uses the same value for no split.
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
  // Dragging from the split no longer changes the width.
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
  // The list starts 300 wide, so 350 adds 50 and 100 takes 200 away. The stretching column absorbs
  // the difference, but never goes below kMinColumnWidth.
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
  // A 3-pixel move is too small to start a drag, so the release is reported as a click on column
  // 2.
  f.move({kind.x + 3, kind.y}, tarvo::platform::modLeftButton);
  f.release({kind.x + 3, kind.y});
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  EXPECT_EQ(f.list->ColumnOrder(), (std::vector<int>{0, 1, 2}));

  // "Kind" dropped over the left half of "Name" goes first.
  f.press(kind);
  // Twenty pixels into Name is its left half, which puts Kind before Name.
  const TPoint drop = f.header(f.list->Columns(0)->HeadRect.left + 20);
  f.move(drop, tarvo::platform::modLeftButton);
  EXPECT_TRUE(f.list->Header().Dragging());
  f.release(drop);
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  // ColumnOrder gives column indices in shown order. The columns keep their indices; only their
  // places change.
  EXPECT_EQ(f.list->ColumnOrder(), (std::vector<int>{2, 0, 1}));
  const TDDUILvItem &row = *f.list->Items(1);
  EXPECT_EQ(f.list->Columns(2)->HeadRect.left, f.headerLeft());
  // Sub-item 1 belongs to Kind and follows it to the front. The caption stays with Name, inset 2
  // from its left edge.
  EXPECT_EQ(row.SubItems()[1].Rect.left, f.list->Columns(2)->HeadRect.left);
  EXPECT_EQ(row.SubItems()[0].Rect.left, f.list->Columns(1)->HeadRect.left);
  EXPECT_EQ(row.TextRect.left, f.list->Columns(0)->HeadRect.left + 2);
  EXPECT_EQ(row.TextRect.right, f.list->Columns(0)->HeadRect.right);

  // Dropped past the last column, a column goes last.
  f.list->MoveColumn(2, 3);
  EXPECT_EQ(f.list->ColumnOrder(), (std::vector<int>{0, 1, 2}));
}

TEST(ListViewHeader, AHeaderCheckBoxTogglesOnAReleaseOverItself) {
  // Four 12-pixel looks, read by the checks below as unchecked, checked, unchecked under the
  // pointer and checked under the pointer.
  constexpr Rgba kBoxLooks[] = {
      {250, 250, 250, 255}, {0, 120, 0, 255}, {200, 200, 255, 255}, {0, 200, 0, 255}};
  WideReport f(3, 40);
  f.list->ImgCheck = MakePng(48, 12, [&](int x, int) { return kBoxLooks[x / 12]; });
  f.list->Prepare();
  TDDUILvHeadItem &size = *f.list->Columns(1);
  size.ShowCheckBox = true;
  f.list->Invalidate();
  std::vector<int> toggled;
  f.list->OnHeadCheckedEvent = [&](TDDUIListView *, TDDUILvHeadItem *column, int index) {
    EXPECT_EQ(column, &size);
    toggled.push_back(index);
  };
  int clicks = 0;
  f.list->OnHeadClickEvent = [&](TDDUIListView *, TDDUILvHeadItem *, int) { ++clicks; };
  const TRect box = size.CheckRect;
  // The box sits 2 pixels inside the header's left edge.
  ASSERT_EQ(box.left, size.HeadRect.left + 2);
  const TPoint inBox = f.header(box.left + 6);
  const auto look = [&] { return f.pixel({box.left + 6, box.top + 6}); };
  EXPECT_EQ(look(), ArgbOf(kBoxLooks[0]));
  f.move(inBox);
  EXPECT_EQ(look(), ArgbOf(kBoxLooks[2])); // unchecked under the pointer
  f.press(inBox);
  f.release(inBox);
  EXPECT_TRUE(size.Checked);
  EXPECT_EQ(toggled, (std::vector<int>{1}));
  EXPECT_EQ(look(), ArgbOf(kBoxLooks[3])); // checked under the pointer
  // Released off the box: nothing toggles, and a box is no header click.
  f.press(inBox);
  // Released 60 pixels along the header, away from the box: nothing toggles, and there is no
  // header click either.
  f.release(f.header(size.HeadRect.left + 60));
  EXPECT_TRUE(size.Checked);
  EXPECT_EQ(toggled.size(), 1u);
  EXPECT_EQ(clicks, 0);
  f.move(f.row(1));
  // With the pointer off the header, the checked box loses its hover look.
  EXPECT_EQ(look(), ArgbOf(kBoxLooks[1]));
}

TEST(ListViewHeader, TheSortArrowShowsTheDirectionRightOfTheCaption) {
  constexpr Rgba kUp{255, 0, 0, 255}, kDown{0, 0, 255, 255};
  ListOnForm f(2, TViewStyle::TvsReport);
  // Two 10 x 6 arrows: red for direction 1 and blue for direction 2.
  f.list->ImgHeaderArrow = MakePng(20, 6, [&](int x, int) { return x < 10 ? kUp : kDown; });
  f.list->Prepare();
  TDDUILvHeadItem &column = *f.list->Columns(1);
  // Collects the arrow colours met along y 10 of the column's header, merging neighbouring
  // repeats, so a single entry means one arrow of one colour.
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
    // Direction 1 must draw only the red arrow and direction 2 only the blue one.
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
  // Row 0's caption and its Size text overflow their 120-pixel columns; row 1 keeps short ones.
  f.list->Items(0)->SetCaption(longCaption);
  f.list->Items(0)->SubItems()[0].Caption = longSub;
  f.list->Invalidate();
  ASSERT_TRUE(f.list->Items(0)->SubItems()[0].Truncated);
  ASSERT_FALSE(f.list->Items(1)->SubItems()[0].Truncated);
  struct Step {
    int row, x;
    std::string hint;
  };
  // x 60 lies in Name, 180 in Size and 295 past the last column.
  const Step steps[] = {
      {0, 60, longCaption}, {0, 80, longCaption}, // moving along the same text keeps it
      {1, 60, ""},          {0, 180, longSub},    {0, 295, ""}, // right of the columns
      {1, 180, ""},         {0, 60, longCaption},
  };
  for (const Step &s : steps) {
    f.move(f.row(s.row, s.x));
    EXPECT_EQ(f.window().hintText(), s.hint) << "row " << s.row << " at " << s.x;
    // While a cut text shows, it replaces the list's Hint, and the list's own hint comes back
    // afterwards.
    EXPECT_EQ(f.list->Hint, s.hint.empty() ? "the list's own" : s.hint);
  }
  // Leaving the window withdraws the hint and restores the list's own.
  tarvo::platform::sendMouseLeave(f.window());
  EXPECT_EQ(f.window().hintText(), "");
  EXPECT_EQ(f.list->Hint, "the list's own");

  // In list style the caption counts against the whole row.
  ListOnForm list(2);
  list.list->Items(0)->SetCaption(longCaption + ", and longer still than a row of three hundred");
  list.move(list.row(1));
  EXPECT_EQ(list.window().hintText(), "");
  // Row 1 is short and shows no hint; over row 0 the hint is the full caption.
  list.move(list.row(0, 250));
  EXPECT_EQ(list.window().hintText(), list.list->Items(0)->Caption());
}
