// A list on a screen of the density this program is built for (QT_SCALE_FACTOR 1.25, 1.5 or 2),
// with rows whose height is not whole device pixels there.
#include "ListOnForm.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

// A wheel step moves what the window shows and draws only the rows that come into view, and
// the window then shows what a full repaint shows.
TEST(DenseList, AWheelStepMovesTheShownRows) {
  ListOnForm f(60, TViewStyle::TvsList, 21);
  const double scale = f.form.DeviceScale();
  ASSERT_NE(scale, 1.0);
  const TRect list = f.form.Surface().ToDevice(f.list->CachedRect());
  auto windowFace = [&] {
    int w = 0, h = 0;
    return f.window().face(w, h);
  };
  for (const int delta : {-120, -120, 120, -120}) {
    const int offset = f.list->VerticalOffset();
    f.window().recordPushes(true);
    f.wheel(PlainForm::At(*f.list, 100, 100), delta);
    ASSERT_NE(f.list->VerticalOffset(), offset);
    const double moved = (f.list->VerticalOffset() - offset) * scale;
    EXPECT_EQ(moved, std::round(moved)) << "a step of whole device pixels";
    const auto pushes = f.window().pushes();
    ASSERT_FALSE(pushes.empty());
    // The rows' part moved inside the border, left of the bar: not the whole list drawn again.
    EXPECT_LT(pushes.front().rect.width(), list.width()) << "after a step from " << offset;
    const auto scrolled = windowFace();
    f.list->Invalidate();
    EXPECT_TRUE(scrolled == windowFace()) << "after a step from " << offset;
  }
}
