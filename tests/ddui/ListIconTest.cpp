/*
 * Tests the icon view style, in which rows become fixed-size tiles laid out in a grid. The tests
 * cover placement and wrapping, content height and wheel scrolling, hit testing that ignores the
 * gaps, the glyph drawn above the caption, and arrow-key movement through the grid. IconList sets
 * up the one arrangement all tests share, with an image list holding a single solid glyph given
 * only to item 1. After changing an item's visibility or state, the tests call Prepare and
 * RedrawAll so the layout and the picture are rebuilt before they are read.
 */
#include "Controls/DDUI/DDUIImageList.h"
#include "Controls/DDUI/DDUIScrollBar.h"
#include "ListOnForm.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::Window;

namespace {

// A green that none of the row looks use, so a pixel of this colour can only come from the glyph.
constexpr Rgba kGlyph{10, 160, 90, 255};

// Twenty 60 x 50 tiles with 4-pixel gaps in a list 300 wide: four tiles a row, five rows.
struct IconList : ListOnForm {
  TDDUIImageList glyphs;
  // The item height of 50 becomes the tile height in icon style.
  IconList() : ListOnForm(20, TViewStyle::TvsIcon, 50) {
    glyphs.ImgWidth = 24;
    glyphs.ImgHeight = 16;
    glyphs.Add(SolidRgba(24, 16, kGlyph));
    list->Imagelist = &glyphs;
    list->ItemWidth = 60;
    list->MarginItem = 4;
    list->Items(1)->SetImageIndex(0);
    // Prepare runs after the image list and sizes are set, and a full redraw follows, so the first
    // tile rectangles and pixels reflect them.
    list->Prepare();
    form.RedrawAll();
  }
  // The image list is a member and is destroyed before the base fixture's form, so the list is
  // detached from it first.
  ~IconList() { list->Imagelist = nullptr; }
  TRect tile(int index) const { return list->Items(index)->ItemRect; }
  TPoint inside(int index) const {
    const TRect r = tile(index);
    return At(*list, r.left + 5, r.top + 5);
  }
};

} // namespace

TEST(ListViewIcons, TilesRunLeftToRightAndWrapWithGaps) {
  IconList f;
  // Two pixels of left offset, then a gap before each tile.
  EXPECT_EQ(f.tile(0), TRect::fromSize(6, 4, 60, 50));
  // Each step across is 60 + 4, giving 6, 70, 134 and 198.
  EXPECT_EQ(f.tile(1), TRect::fromSize(70, 4, 60, 50));
  EXPECT_EQ(f.tile(3), TRect::fromSize(198, 4, 60, 50));
  EXPECT_EQ(f.tile(4), TRect::fromSize(6, 58, 60, 50)) << "the fifth tile starts a new row";
  // The fourth tile ends at 258, clear of the vertical bar; a fifth tile would end at 322, past
  // the list's 300.
  EXPECT_LE(f.tile(3).right, f.list->Width() - f.list->VerticalBar()->Width());
  // An invisible item takes no place.
  f.list->Items(2)->Visible = false;
  f.list->Prepare();
  f.form.RedrawAll();
  // Items 3 and 4 shift left one slot, so item 5 now opens the second row.
  EXPECT_EQ(f.tile(3), TRect::fromSize(134, 4, 60, 50));
  EXPECT_EQ(f.tile(5), TRect::fromSize(6, 58, 60, 50));
}

TEST(ListViewIcons, ContentHeightCountsRowsOfTilesAndScrolls) {
  IconList f;
  // Five rows of 50, each with a 4-pixel gap, give 270.
  EXPECT_EQ(f.list->ContentHeight(), 5 * (50 + 4));
  ASSERT_TRUE(f.list->VerticalBarShowing());
  // The bar reaches the content height less the viewport.
  EXPECT_EQ(f.list->VerticalBar()->LastPosition(), 270 - f.list->ViewportHeight());
  // Five steps down and one up. At every stop the scrolled picture must equal a full repaint.
  for (const int delta : {-120, -120, 120, -120, -120, -120}) {
    f.wheel(PlainForm::At(*f.list, 100, 100), delta);
    const std::vector<std::uint32_t> scrolled = f.shown();
    f.list->Invalidate();
    EXPECT_EQ(scrolled, f.shown()) << "at offset " << f.list->VerticalOffset();
  }
  // -70 is 270 less the 200 visible, so the extra steps change nothing and the last tile ends at y
  // 200.
  EXPECT_EQ(f.list->VerticalOffset(), -(270 - 200)) << "scrolled to the end";
  EXPECT_EQ(f.tile(19).bottom, 200);
}

TEST(ListViewIcons, PointerFindsTilesNotGaps) {
  IconList f;
  const TRect t = f.tile(5);
  EXPECT_EQ(f.list->ItemAt(t.left, t.top), f.list->Items(5));
  EXPECT_EQ(f.list->ItemAt(t.right - 1, t.bottom - 1), f.list->Items(5));
  // The gap after a tile is 4 wide, so one pixel past its right edge hits no item.
  EXPECT_EQ(f.list->ItemAt(t.right + 1, t.top + 10), nullptr) << "between tiles";
  EXPECT_EQ(f.list->ItemAt(t.left + 10, t.bottom + 1), nullptr) << "between rows";
  // Recording starts after setup, so only the hover's repaint is counted: a single push of tile 5
  // in window coordinates.
  f.window().recordPushes(true);
  f.move(f.inside(5));
  EXPECT_EQ(f.pixel({t.left + 5, t.top + 5}), ArgbOf(kHover));
  const TRect origin = f.list->CachedRect();
  EXPECT_EQ(f.window().pushes(),
            (std::vector<Window::Push>{{t.translated(origin.left, origin.top), false}}));
  // Clicking tile 6 moves the pointer off tile 5, which falls back to the normal look.
  f.click(f.inside(6));
  EXPECT_EQ(f.selected(), (std::vector<int>{6}));
  EXPECT_EQ(f.pixel({f.tile(6).left + 5, f.tile(6).top + 5}), ArgbOf(kSelected));
  EXPECT_EQ(f.pixel({t.left + 5, t.top + 5}), ArgbOf(kNormal));
}

TEST(ListViewIcons, GlyphSitsAboveTheCaption) {
  IconList f;
  const TDDUILvItem &item = *f.list->Items(1);
  const TRect t = item.ItemRect;
  // Centred across, MarginImageList below the tile's top.
  const TRect glyph = TRect::fromSize(t.left + 18, t.top + 2, 24, 16);
  // The glyph's corners are checked. 18 is (60 - 24) / 2, and the pixel just left of the glyph
  // keeps the tile's normal look.
  EXPECT_EQ(f.pixel({glyph.left, glyph.top}), ArgbOf(kGlyph));
  EXPECT_EQ(f.pixel({glyph.right - 1, glyph.bottom - 1}), ArgbOf(kGlyph));
  EXPECT_EQ(f.pixel({glyph.left - 1, glyph.top}), ArgbOf(kNormal));
  // The caption gets the rest of the tile below the glyph, inset 2 on each side.
  EXPECT_EQ(item.TextRect, TRect(t.left + 2, glyph.bottom + 2, t.right - 2, t.bottom - 2));
  bool inked = false;
  for (int y = item.TextRect.top; y < item.TextRect.bottom; ++y)
    for (int x = item.TextRect.left; x < item.TextRect.right; ++x)
      inked |= f.pixel({x, y}) != ArgbOf(kNormal);
  EXPECT_TRUE(inked) << "the caption is drawn below the glyph";
}

// Four tiles a row, three rows a page: arrows move across and down the grid in shown order.
TEST(ListViewIcons, KeysMoveAcrossAndDownTheTiles) {
  struct Case {
    int from; // clicked first; -1 for nothing current
    int key;
    int to;
  };
  using namespace tarvo::platform;
  // With nothing current, Down picks tile 0. Page keys move three rows, so from 5 Next lands on 17
  // and Prior goes back to 5. Moves past an edge stay put: Left from 0, Up from 1, Right from 19.
  const Case cases[] = {
      {-1, keyDown, 0},  {0, keyRight, 1}, {0, keyDown, 4},    {0, keyLeft, 0},  {5, keyUp, 1},
      {5, keyLeft, 4},   {5, keyEnd, 19},  {5, keyHome, 0},    {5, keyNext, 17}, {17, keyPrior, 5},
      {18, keyDown, 19}, {1, keyUp, 1},    {19, keyRight, 19},
  };
  for (const Case &c : cases) {
    IconList f;
    f.form.SetFocusedControl(f.list);
    // MakeVisible first, so the tile is on screen where inside() clicks it; the click makes it
    // current and selected.
    if (c.from >= 0) {
      f.list->MakeVisible(f.list->Items(c.from));
      f.click(f.inside(c.from));
    }
    f.key(c.key);
    EXPECT_EQ(f.list->CurrentItem(), f.list->Items(c.to)) << "key " << c.key << " from " << c.from;
    EXPECT_EQ(f.selected(), std::vector<int>{c.to}) << "key " << c.key << " from " << c.from;
  }
}

TEST(ListViewIcons, KeysSkipHiddenAndDisabledTilesAndScrollToTheCurrent) {
  IconList f;
  f.list->Items(2)->Visible = false; // item 6 now lies below item 1
  f.list->Items(10)->Enabled = false;
  f.list->Prepare();
  f.form.RedrawAll();
  f.form.SetFocusedControl(f.list);
  f.click(f.inside(1));
  f.key(tarvo::platform::keyDown);
  EXPECT_EQ(f.list->CurrentItem(), f.list->Items(6));
  f.key(tarvo::platform::keyDown); // onto the disabled tile: the next one that way
  EXPECT_EQ(f.list->CurrentItem(), f.list->Items(11));
  f.key(tarvo::platform::keyEnd);
  EXPECT_EQ(f.list->CurrentItem(), f.list->Items(19));
  // End scrolled the list so that the last tile fits between 0 and the list height.
  const TRect last = f.list->Items(19)->ItemRect;
  EXPECT_LE(last.bottom, f.list->Height()) << "scrolled to show the last tile";
  EXPECT_GE(last.top, 0);
}
