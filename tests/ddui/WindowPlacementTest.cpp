// Top-level windows kept on the screen's work area: moved in when they spill over an edge, and
// when larger than the area, shrunk (resizable) or held by their caption's corner (fixed).
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIWindowPlacement.h"

#include "platform/Application.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;

TEST(WindowPlacement, FaceMovesInsideAndALargerOneShrinksOrKeepsItsTopLeft) {
  // A panel takes the top 30 pixels; windows have an 8-pixel shadow band that may leave the area.
  const TRect work{0, 30, 1280, 800};
  const TDduiPadding shadow{8, 8, 8, 8};
  constexpr TSize kFixed{-1, -1}; // the window's own size
  struct Case {
    const char *what;
    TRect bounds;
    TSize smallest;
    TRect expected;
  } cases[] = {
      {"inside stays", {100, 100, 516, 416}, kFixed, {100, 100, 516, 416}},
      {"over the right and bottom edges", {1000, 700, 1416, 1016}, kFixed, {872, 492, 1288, 808}},
      {"over the left edge and under the panel", {-50, 0, 366, 316}, kFixed, {-8, 22, 408, 338}},
      {"fixed, taller: caption at the top", {100, 100, 516, 1016}, kFixed, {100, 22, 516, 938}},
      {"fixed, larger: caption's corner at the area's",
       {50, 50, 1466, 966},
       kFixed,
       {-8, 22, 1408, 938}},
      {"resizable, larger: takes the area", {50, 50, 1466, 966}, {0, 0}, {-8, 22, 1288, 808}},
      {"resizable, taller: only the height shrinks",
       {100, 100, 516, 1016},
       {0, 0},
       {100, 22, 516, 808}},
      {"resizable, but not below its minimum width",
       {50, 50, 1466, 966},
       {1316, 616},
       {-8, 22, 1308, 808}},
  };
  for (const Case &c : cases) {
    const TSize smallest =
        c.smallest == kFixed ? TSize{c.bounds.width(), c.bounds.height()} : c.smallest;
    EXPECT_EQ(PlaceInWorkArea(c.bounds, shadow, work, smallest), c.expected) << c.what;
  }
}

namespace {

// A plain form with a 6-pixel shadow band, placed by the program at the bounds given.
struct PlacedForm {
  TDDUIForm form;
  PlacedForm(const TRect &bounds, bool keep, bool resizable, TSizeConstraints limits = {}) {
    form.OutAlphaBox = {6, 6, 6, 6};
    form.CutPoint = TCutPoint::TcNone;
    form.SupportReSize = resizable;
    form.Constraints = limits;
    form.KeepInWorkArea = keep;
    form.SetBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
    form.Show();
  }
  // The face in screen coordinates, as the window shows it.
  TRect face() {
    const TRect g = form.Window().geometry();
    return {g.left + 6, g.top + 6, g.right - 6, g.bottom - 6};
  }
  // The caption band in screen coordinates.
  TRect caption() {
    const TRect g = form.Window().geometry();
    return form.CaptionRect().translated(g.left, g.top);
  }
};

bool Inside(const TRect &r, const TRect &area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
         r.bottom <= area.bottom;
}

} // namespace

TEST(WindowPlacement, WindowLargerThanTheScreenShowsItsCaptionOnIt) {
  const TRect work = tarvo::platform::workArea();
  ASSERT_FALSE(work.isEmpty());
  const TRect larger{work.left - 40, work.top - 30, work.right + 200, work.bottom + 100};
  PlacedForm fixed(larger, true, false);
  EXPECT_EQ(fixed.face().left, work.left);
  EXPECT_EQ(fixed.face().top, work.top);
  EXPECT_EQ(fixed.form.Width(), larger.width()) << "a fixed layout keeps its size";
  const TRect caption = fixed.caption();
  EXPECT_EQ(caption.left, work.left);
  EXPECT_EQ(caption.top, work.top);
  EXPECT_LT(caption.bottom, work.bottom) << "the caption is there to take and move the window";
  PlacedForm resizable(larger, true, true);
  EXPECT_EQ(resizable.face(), work);
  EXPECT_EQ(resizable.form.Surface().Width(), resizable.form.Surface().ToDevice(work.width() + 12));
  // Its minimum size is kept: what does not fit then stays below and right of the caption.
  PlacedForm atLeast(larger, true, true, {work.width() + 112, 0, 0, 0});
  EXPECT_EQ(atLeast.form.Width(), work.width() + 112);
  EXPECT_EQ(atLeast.face().left, work.left);
  EXPECT_EQ(atLeast.face().top, work.top);
  EXPECT_EQ(atLeast.face().bottom, work.bottom);
}

TEST(WindowPlacement, SmallWindowOverAnEdgeMovesInsideOnlyWhenKept) {
  const TRect work = tarvo::platform::workArea();
  const TRect over = TRect::fromSize(work.right - 100, work.bottom - 50, 312, 212);
  PlacedForm kept(over, true, false);
  EXPECT_TRUE(Inside(kept.face(), work));
  EXPECT_EQ(kept.face().right, work.right);
  EXPECT_EQ(kept.face().bottom, work.bottom);
  EXPECT_EQ(kept.form.Width(), 312);
  // Windows that place themselves off the area on purpose (a notice sliding in) stay there.
  PlacedForm free(over, false, false);
  EXPECT_EQ(free.form.BoundsRect(), over);
}
