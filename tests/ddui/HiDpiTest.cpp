// Drawing on a screen of twice the density (this program runs with QT_SCALE_FACTOR=2): the
// surface holds device pixels, controls and pointer stay in logical pixels.
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUISkin.h"
#include "Controls/DDUI/DDUIText.h"
#include "PngFixtures.h"

#include "platform/SyntheticInput.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

namespace {

// Fills its rectangle red, green while hovered, and outlines it with a one-pixel blue line.
class Box : public TDduiGraphicControl {
public:
  using TDduiGraphicControl::TDduiGraphicControl;
  void DrawTo(TDduiSurface &s) override {
    const TRect r = CachedRect();
    FillSurfaceRect(s, r, Hovered() ? Argb(255, 0, 255, 0) : Argb(255, 255, 0, 0));
    FillSurfaceRect(s, {r.left, r.top, r.right, r.top + 1}, Argb(255, 0, 0, 255));
  }
};

struct DenseForm {
  TDDUIForm form;
  Box *box;
  DenseForm() {
    form.SetBounds(10, 10, 200, 120);
    form.CutPoint = TCutPoint::TcNone;
    box = new Box(&form);
    box->SetBounds(30, 40, 50, 20);
    form.Show();
  }
};

} // namespace

TEST(HiDpiForm, SurfaceIsInDevicePixelsAndControlsInLogical) {
  DenseForm f;
  ASSERT_EQ(f.form.DeviceScale(), 2.0);
  const TDduiSurface &s = f.form.Surface();
  EXPECT_EQ(s.Width(), 400);
  EXPECT_EQ(s.Height(), 240);
  EXPECT_EQ(f.box->CachedRect(), (TRect{30, 40, 80, 60}));
  // The logical one-pixel line is two device rows; the fill below it covers the rest.
  EXPECT_EQ(s.Pixel(60, 80), Argb(255, 0, 0, 255));
  EXPECT_EQ(s.Pixel(159, 81), Argb(255, 0, 0, 255));
  EXPECT_EQ(s.Pixel(60, 82), Argb(255, 255, 0, 0));
  EXPECT_EQ(s.Pixel(159, 119), Argb(255, 255, 0, 0));
  EXPECT_NE(s.Pixel(160, 100), Argb(255, 255, 0, 0));
  int w = 0, h = 0;
  f.form.Window().face(w, h);
  EXPECT_EQ(w, 400); // the window shows the dense face as it is, not a scaled copy
}

TEST(HiDpiForm, PointerHitsInLogicalPixelsAndHoverPushesTheControlsDeviceRect) {
  DenseForm f;
  f.form.Window().clearPushes();
  tarvo::platform::sendMouseMove(f.form.Window(), {79, 59}); // the box's last logical pixel
  ASSERT_TRUE(f.box->Hovered());
  const auto &pushes = f.form.Window().pushes();
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].rect, (TRect{60, 80, 160, 120}));
  EXPECT_FALSE(pushes[0].full);
  EXPECT_EQ(f.form.Surface().Pixel(159, 119), Argb(255, 0, 255, 0));
  tarvo::platform::sendMouseMove(f.form.Window(), {80, 59});
  EXPECT_FALSE(f.box->Hovered());
}

TEST(HiDpiSkin, DensePictureFillsItsLogicalRectPixelForPixel) {
  DenseForm f;
  // 10 x 10 logical at density 2: a checker of single device pixels.
  TPngImage dense = MakePng(20, 20, [](int x, int y) {
    return (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
  });
  dense.SetScale(2);
  EXPECT_EQ(LogicalSize(dense), (TSize{10, 10}));
  TDduiSurface &s = f.form.Surface();
  DrawPngAt(dense, s, {100, 0, 110, 10});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(s.Pixel(200 + x, y), (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
}

TEST(HiDpiSkin, CaptionButtonsTakeTheirLogicalSizeFromDenseStrips) {
  TDDUIForm form;
  form.SetBounds(0, 0, 300, 100);
  form.SetFormBtns(0);
  TPngImage strip = SolidRgba(246, 40, {200, 0, 0, 255}); // 3 frames of 41 x 20 at density 2
  strip.SetScale(2);
  form.ImgBtnSingleClose = strip;
  form.Show();
  TDFButton *close = form.Button("BtnClose");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->Width(), 41);
  EXPECT_EQ(close->Height(), 20);
  EXPECT_EQ(close->Left(), 300 - 4 - 41);
}
