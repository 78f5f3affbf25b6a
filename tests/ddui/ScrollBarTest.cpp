#include "Controls/DDUI/DDUIScrollBar.h"
#include "PlainForm.h"
#include "PngFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::platform::Window;

namespace {

// The skin the application's windows use: a 14 x 14 track, a 3-frame 14 x 23 thumb.
TDDUIScrollBarRes AppSkin() {
  TDDUIScrollBarRes res;
  res.ImgBack = SolidRgba(14, 14, {230, 230, 230, 255});
  res.BackStateCount = 1;
  res.ImgSlider = MakePng(42, 23, [](int x, int) {
    return x < 14   ? Rgba{120, 120, 120, 255}
           : x < 28 ? Rgba{80, 80, 200, 255}
                    : Rgba{20, 20, 120, 255};
  });
  res.SliderStateCount = 3;
  res.SliderSplit = {0, 7, 0, 16};
  res.ShowButton = false;
  return res;
}

// The same with 14 x 14 arrow buttons of four frames.
TDDUIScrollBarRes SkinWithButtons() {
  TDDUIScrollBarRes res = AppSkin();
  res.ShowButton = true;
  res.ImgBtnLT = SolidRgba(56, 14, {200, 0, 0, 255});
  res.ImgBtnRB = SolidRgba(56, 14, {0, 200, 0, 255});
  return res;
}

TScrollGeometry GeometryFor(int trackLength, TScrollRange range) {
  TScrollLayoutInput in;
  in.Bar = {14, trackLength};
  in.SliderPictureWidth = 14;
  return ComputeScrollGeometry(in, range);
}

struct BarOnForm : PlainForm {
  TDDUIScrollBar *bar;
  std::vector<int> scrolls; // every value OnScroll saw
  explicit BarOnForm(const TDDUIScrollBarRes &skin = AppSkin()) {
    bar = new TDDUIScrollBar(&form);
    bar->SetBounds(100, 20, 15, 200);
    bar->SetScrollRes(skin);
    bar->SetRange(0, 460, 410);
    bar->OnScroll = [this](TDDUIScrollBar *, int &pos) { scrolls.push_back(pos); };
    form.RedrawAll();
  }
  TPoint on(int x, int y) const { return At(*bar, x, y); }
};

} // namespace

TEST(ScrollGeometry, RangeAndThumbFigures) {
  struct Case {
    int track, min, max, page, position;
    int sliderLength, sliderStart;
  };
  const Case cases[] = {
      {200, 0, 460, 410, 0, 178, 0},   // round(410 x 200 / 461)
      {200, 0, 460, 410, 51, 178, 22}, // the last position ends the thumb at the track's end
      {200, 0, 1000, 0, 500, 17, 92},  // no page: the platform's thumb length
      {200, 0, 10000, 10, 0, 25, 0},   // a tiny page still gives a thumb one and a half long
      {200, 0, 99, 100, 0, 0, 0},      // the page covers everything: no thumb
      {20, 0, 100, 10, 0, 0, 0},       // the minimum thumb would fill the track: none
  };
  for (const Case &c : cases) {
    const TScrollRange range{c.min, c.max, c.page, c.position};
    const TScrollGeometry g = GeometryFor(c.track, range);
    EXPECT_EQ(g.SliderLength, c.sliderLength) << c.track << " " << c.max << " " << c.page;
    if (c.sliderLength)
      EXPECT_EQ(g.Slider.top, c.sliderStart) << c.track << " " << c.max << " " << c.page;
    else
      EXPECT_TRUE(g.Slider.isEmpty());
  }
}

// Whatever the range, page and position, the thumb lies inside its track, reaches the track's
// start at the first position and its end at the last (a one-position range rests at the start).
TEST(ScrollGeometry, ThumbNeverLeavesItsTrack) {
  const int tracks[] = {30, 57, 200, 411};
  const int maxima[] = {0, 1, 25, 460, 99999, 2000000000};
  for (int track : tracks)
    for (int max : maxima)
      for (int page : {0, 1, max / 3, max, max + 1}) {
        TScrollRange range{0, max, page, 0};
        if (page > max + 1)
          continue;
        for (int position : {0, range.LastPosition() / 2, range.LastPosition()}) {
          range.Position = std::max(0, position);
          const TScrollGeometry g = GeometryFor(track, range);
          if (g.SliderLength == 0)
            continue;
          EXPECT_GE(g.Slider.top, g.Track.top) << track << " " << max << " " << page;
          EXPECT_LE(g.Slider.bottom, g.Track.bottom) << track << " " << max << " " << page;
          if (range.Position == 0) {
            EXPECT_EQ(g.Slider.top, g.Track.top);
          }
          if (range.Position == range.LastPosition() && range.LastPosition() > 0) {
            EXPECT_EQ(g.Slider.bottom, g.Track.bottom) << track << " " << max << " " << page;
          }
          // The thumb's end pixels map back to the ends of the range.
          EXPECT_EQ(g.PixelToPosition(range, g.TrackStart), 0);
          EXPECT_EQ(g.PixelToPosition(range, g.TrackStart + g.Free), range.LastPosition());
        }
      }
}

TEST(ScrollGeometry, ButtonsShortenTheTrack) {
  TScrollLayoutInput in;
  in.Bar = {14, 200};
  in.BtnLT = in.BtnRB = {14, 14};
  in.BtnOffset = 2;
  TScrollGeometry g = ComputeScrollGeometry(in, {0, 100, 10, 0});
  EXPECT_EQ(g.BtnLT, (TRect{0, 0, 14, 14}));
  EXPECT_EQ(g.BtnRB, (TRect{0, 186, 14, 200}));
  EXPECT_EQ(g.Track, (TRect{0, 12, 14, 188}));
  in.JoinButton = true;
  g = ComputeScrollGeometry(in, {0, 100, 10, 0});
  EXPECT_EQ(g.BtnLT, (TRect{0, 172, 14, 186}));
  EXPECT_EQ(g.Track, (TRect{0, 0, 14, 174}));
  in.Kind = TScrollBarKind::skHor;
  in.Bar = {200, 14};
  in.JoinButton = false;
  g = ComputeScrollGeometry(in, {0, 100, 10, 100});
  EXPECT_EQ(g.BtnRB, (TRect{186, 0, 200, 14}));
  EXPECT_EQ(g.Slider.right, 188);
}

TEST(ScrollBarRange, SettersKeepTheInvariants) {
  TDDUIScrollBar bar;
  bar.SetRange(0, 460, 410);
  EXPECT_EQ(bar.LastPosition(), 51);
  bar.SetPosition(100);
  EXPECT_EQ(bar.Position(), 51);
  bar.SetPageSize(-5); // ignored
  EXPECT_EQ(bar.PageSize(), 410);
  bar.SetMax(100); // the page shrinks to the range, the position follows
  EXPECT_EQ(bar.PageSize(), 101);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetMin(500); // Max is pulled up
  EXPECT_EQ(bar.Max(), 500);
  EXPECT_EQ(bar.Position(), 500);
  bar.SetMax(400); // Min is pulled down
  EXPECT_EQ(bar.Min(), 400);
  EXPECT_GE(bar.Position(), bar.Min());
  EXPECT_LE(bar.Position(), bar.LastPosition());
}

TEST(ScrollBarPointer, HoldingThePageAfterTheThumbStopsAtThePointer) {
  BarOnForm f;
  f.bar->SetRange(0, 1000, 100);
  const TPoint pointer = f.on(7, 150);
  f.move(pointer);
  f.press(pointer);
  EXPECT_TRUE(f.bar->Repeating());
  EXPECT_EQ(f.bar->Position(), 100); // one step at once
  int last = f.bar->Position();
  for (int i = 0; i < 20; ++i) {
    f.bar->RepeatStep();
    EXPECT_GE(f.bar->Position(), last) << "paged back at step " << i;
    last = f.bar->Position();
  }
  // It stopped with the thumb under the pointer, well before the end of the range.
  const TRect thumb = f.bar->Geometry().Slider;
  EXPECT_TRUE(thumb.contains({7, 150})) << thumb.top << ".." << thumb.bottom;
  EXPECT_LT(f.bar->Position(), f.bar->LastPosition());
  f.release(pointer);
  EXPECT_FALSE(f.bar->Repeating());
}

TEST(ScrollBarPointer, DraggingFromTheThumbsFirstPixelAndPastTheEnds) {
  BarOnForm f;
  f.bar->SetRange(0, 1000, 100);
  const TRect thumb = f.bar->Geometry().Slider;
  f.move(f.on(7, thumb.top));
  f.press(f.on(7, thumb.top));
  EXPECT_TRUE(f.bar->Dragging());
  f.move(f.on(7, thumb.top + 40), tarvo::platform::modLeftButton);
  const int middle = f.bar->Position();
  EXPECT_GT(middle, 0);
  EXPECT_EQ(f.bar->Geometry().Slider.top, thumb.top + 40);
  f.move(f.on(7, 5000), tarvo::platform::modLeftButton);
  EXPECT_EQ(f.bar->Position(), f.bar->LastPosition());
  EXPECT_EQ(f.bar->Geometry().Slider.bottom, f.bar->Geometry().Track.bottom);
  f.move(f.on(7, -5000), tarvo::platform::modLeftButton);
  EXPECT_EQ(f.bar->Position(), 0);
  EXPECT_EQ(f.bar->Geometry().Slider.top, f.bar->Geometry().Track.top);
  f.release(f.on(7, -5000));
  EXPECT_FALSE(f.bar->Dragging());
  EXPECT_EQ(f.scrolls.back(), 0); // the release reports the final position
}

TEST(ScrollBarPointer, HandlerValuesApplyOnReleaseButNotWhileDragging) {
  BarOnForm f;
  f.bar->SetRange(0, 1000, 100);
  f.bar->OnScroll = [](TDDUIScrollBar *, int &pos) { pos = 7; };
  const TRect thumb = f.bar->Geometry().Slider;
  f.move(f.on(7, thumb.top + 1));
  f.press(f.on(7, thumb.top + 1));
  f.move(f.on(7, thumb.top + 60), tarvo::platform::modLeftButton);
  EXPECT_NE(f.bar->Position(), 7);
  f.release(f.on(7, thumb.top + 60));
  EXPECT_EQ(f.bar->Position(), 7);
}

TEST(ScrollBarPointer, ButtonsStepAndStopWhenThePointerLeavesThem) {
  BarOnForm f(SkinWithButtons());
  f.bar->SetRange(0, 100, 10);
  f.bar->SmallChange = 3;
  const TRect down = f.bar->Geometry().BtnRB;
  ASSERT_FALSE(down.isEmpty());
  const TPoint on = f.on(down.left + 5, down.top + 5);
  f.move(on);
  f.press(on);
  EXPECT_EQ(f.bar->Position(), 3);
  f.bar->RepeatStep();
  EXPECT_EQ(f.bar->Position(), 6);
  f.move(f.on(7, 80), tarvo::platform::modLeftButton); // off the button, still held
  f.bar->RepeatStep();
  EXPECT_EQ(f.bar->Position(), 6);
  f.release(f.on(7, 80));
  const TRect up = f.bar->Geometry().BtnLT;
  f.click(f.on(up.left + 5, up.top + 5));
  EXPECT_EQ(f.bar->Position(), 3);
}

TEST(ScrollBarWheel, OnlyTheFocusedBarScrollsOneStepPerTurn) {
  BarOnForm f;
  f.bar->SetRange(0, 1000, 100);
  f.bar->SmallChange = 10;
  f.wheel(f.on(7, 190), -720); // not focused
  EXPECT_EQ(f.bar->Position(), 0);
  f.click(f.on(7, 190)); // pages once and takes the focus
  ASSERT_TRUE(f.bar->Focused());
  const int before = f.bar->Position();
  f.wheel(f.on(7, 190), -720);
  EXPECT_EQ(f.bar->Position(), before + 10);
  f.wheel(f.on(7, 190), 120);
  EXPECT_EQ(f.bar->Position(), before);
  f.bar->SetPosition(895);
  f.wheel(f.on(7, 190), -120); // within a step of the end: the last position
  EXPECT_EQ(f.bar->Position(), 901);
  f.bar->SetPosition(5);
  f.wheel(f.on(7, 190), 120);
  EXPECT_EQ(f.bar->Position(), 0);
}

// Down to the end and back, the wheel stops at every step and at the last position, whatever
// the page leaves of the last step.
TEST(ScrollBarWheel, StopsAtEveryStepToTheLastPositionAndBack) {
  struct Case {
    int min, max, page, step;
    std::vector<int> down; // from Min
  };
  const Case cases[] = {
      {0, 9, 3, 1, {1, 2, 3, 4, 5, 6, 7}}, // rows: the last but one was skipped
      {0, 8, 4, 2, {2, 4, 5}},             // a short last step
      {0, 109, 20, 25, {25, 50, 75, 90}},  // pixels
      {5, 14, 0, 3, {8, 11, 14}},          // no page: Max is the last position
  };
  for (const Case &c : cases) {
    BarOnForm f;
    f.bar->SetRange(c.min, c.max, c.page);
    f.bar->SmallChange = c.step;
    f.form.SetFocusedControl(f.bar);
    std::vector<int> down, up;
    for (std::size_t i = 0; i <= c.down.size(); ++i) {
      f.wheel(f.on(7, 100), -120);
      down.push_back(f.bar->Position());
    }
    for (std::size_t i = 0; i < c.down.size(); ++i) {
      f.wheel(f.on(7, 100), 120);
      up.push_back(f.bar->Position());
    }
    std::vector<int> expectedDown = c.down;
    expectedDown.push_back(c.down.back()); // stays at the end
    EXPECT_EQ(down, expectedDown) << c.min << ".." << c.max << " page " << c.page;
    EXPECT_EQ(up.back(), c.min) << c.min << ".." << c.max << " page " << c.page;
    EXPECT_EQ(f.bar->LastPosition(), c.down.back());
  }
}

TEST(ScrollBarDrawing, HoverPushesOnlyTheBarAndShowsTheHoveredThumb) {
  BarOnForm f;
  f.bar->SetRange(0, 1000, 100);
  const TRect thumb = f.bar->Geometry().Slider;
  f.window().recordPushes(true);
  f.move(f.on(7, thumb.top + 5));
  const TRect barRect = f.bar->CachedRect();
  ASSERT_FALSE(f.window().pushes().empty());
  for (const Window::Push &p : f.window().pushes())
    EXPECT_EQ(p, (Window::Push{barRect, false}));
  EXPECT_EQ(f.form.Surface().Pixel(barRect.left + 7, barRect.top + thumb.top + 10),
            Argb(255, 80, 80, 200));
  f.window().recordPushes(true);
  f.move(f.on(7, thumb.top + 6)); // still on the thumb: nothing to repaint
  EXPECT_TRUE(f.window().pushes().empty());
}

TEST(ScrollBarDrawing, ThumbIsComposedToItsLength) {
  BarOnForm f;
  f.bar->SetRange(0, 460, 410);
  const TRect thumb = f.bar->Geometry().Slider;
  ASSERT_EQ(thumb.height(), 178);
  const TRect r = f.bar->CachedRect();
  // Normal frame over the whole length; nothing drawn below the thumb but the track.
  EXPECT_EQ(f.form.Surface().Pixel(r.left + 7, r.top + thumb.bottom - 1), Argb(255, 120, 120, 120));
  EXPECT_EQ(f.form.Surface().Pixel(r.left + 7, r.top + thumb.bottom + 1), Argb(255, 230, 230, 230));
}
