// Drawing on a screen of twice the density (this program runs with QT_SCALE_FACTOR=2): the
// surface holds device pixels, controls and pointer stay in logical pixels.
#include "Controls/DDUI/DDUICombobox.h"
#include "Controls/DDUI/DDUIEdit.h"
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUIScrollBar.h"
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
  f.form.Window().recordPushes(true);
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

namespace {

constexpr Rgba kRow{255, 255, 255, 255}, kHotRow{0, 200, 0, 255};

// A list of ten 20-pixel rows in a 200 x 120 box with a red border and a dense scroll bar.
struct DenseList {
  TDDUIForm form;
  TDDUIListView *list;
  DenseList() {
    form.SetBounds(10, 10, 300, 200);
    form.CutPoint = TCutPoint::TcNone;
    list = new TDDUIListView(&form);
    list->SetBounds(20, 20, 200, 120);
    list->ViewStyle = TViewStyle::TvsList;
    list->Itemheight = 20;
    list->MarginItem = 0;
    list->BorderColor = 0x0000FF;
    list->Imgitem = MakePng(40, 10, [](int x, int) {
      const Rgba looks[] = {kRow, kHotRow, {0, 0, 200, 255}, {90, 90, 90, 255}};
      return looks[x / 10];
    });
    list->ItemStateCount = 4;
    list->itemsplit = {2, 0, 8, 0};
    TDDUIScrollBarRes bar;
    bar.ImgBack = SolidRgba(28, 28, {230, 230, 230, 255}); // 14 x 14 logical
    bar.ImgBack.SetScale(2);
    bar.BackStateCount = 1;
    list->VerScrollRes = bar;
    list->Prepare();
    list->BeginUpdate();
    for (int i = 0; i < 10; ++i) {
      auto *item = new TDDUILvItem;
      item->SetCaption("row " + std::to_string(i));
      list->AddItem(item);
    }
    list->EndUpdate();
    form.Show();
  }
  // A row's rectangle in the window, logical.
  TRect row(int i) const {
    const TRect r = list->Items(i)->ItemRect;
    return r.translated(list->Left(), list->Top());
  }
};

} // namespace

TEST(HiDpiList, RowsBorderAndBarFillTheirDeviceRectangles) {
  DenseList f;
  const TDduiSurface &s = f.form.Surface();
  ASSERT_EQ(f.list->VerticalBar()->Width(), 14) << "the bar is as wide as its skin, logically";
  const TRect r = f.row(1);
  tarvo::platform::sendMouseMove(f.form.Window(), {r.left + 20, r.top + 5});
  ASSERT_EQ(f.list->HoveredItem(), f.list->Items(1));
  // The hot row covers its whole device rectangle, up to the bar.
  const TRect device{2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom};
  for (const TPoint p : {TPoint{device.left + 4, device.top}, TPoint{device.right - 1, device.top},
                         TPoint{device.left + 4, device.bottom - 1}})
    EXPECT_EQ(s.Pixel(p.x, p.y), Argb(255, 0, 200, 0)) << p.x << "," << p.y;
  EXPECT_NE(s.Pixel(device.left + 4, device.bottom), Argb(255, 0, 200, 0));
  // The one-pixel border is two device pixels wide.
  EXPECT_EQ(s.Pixel(40, 100), Argb(255, 255, 0, 0));
  EXPECT_EQ(s.Pixel(41, 100), Argb(255, 255, 0, 0));
  EXPECT_NE(s.Pixel(42, 100), Argb(255, 255, 0, 0));
  EXPECT_EQ(s.Pixel(2 * 219, 100), Argb(255, 255, 0, 0));
  EXPECT_EQ(s.Pixel(2 * 219 - 2, 100), Argb(255, 230, 230, 230)) << "the bar at the right edge";
}

TEST(HiDpiList, HoverPushesTheDeviceRectanglesOfTheTwoRows) {
  DenseList f;
  const TRect a = f.row(1), b = f.row(2);
  tarvo::platform::sendMouseMove(f.form.Window(), {a.left + 20, a.top + 5});
  f.form.Window().recordPushes(true);
  tarvo::platform::sendMouseMove(f.form.Window(), {b.left + 20, b.top + 5});
  const auto &pushes = f.form.Window().pushes();
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[0].rect, (TRect{2 * a.left, 2 * a.top, 2 * a.right, 2 * a.bottom}));
  EXPECT_EQ(pushes[1].rect, (TRect{2 * b.left, 2 * b.top, 2 * b.right, 2 * b.bottom}));
}

namespace {

// A strip of frames of a logical size, rasterised at density 2.
TPngImage DenseStrip(int frames, int w, int h) {
  TPngImage strip = MakePng(2 * w * frames, 2 * h, [w](int x, int) {
    return x % (2 * w) < 4 ? Rgba{0, 0, 200, 255} : Rgba{240, 240, 240, 255};
  });
  strip.SetScale(2);
  return strip;
}

} // namespace

TEST(HiDpiText, EditAndComboTakeLogicalSizesFromDenseSkins) {
  TDDUIForm form;
  form.SetBounds(10, 10, 300, 200);
  form.CutPoint = TCutPoint::TcNone;
  auto *edit = new TDDUIEdit(&form);
  edit->SetBounds(10, 10, 200, 30);
  edit->EditStateCount = 4;
  edit->Imgx1 = 8;
  edit->ImgX2 = 52;
  edit->SetImgEdit(DenseStrip(4, 60, 24));
  auto *combo = new TDDUICombobox(&form);
  combo->SetBounds(10, 60, 194, 30);
  combo->Boxsplit = {8, 0, 52, 0};
  combo->SetImgBox(DenseStrip(4, 60, 24));
  combo->SetImgBtn(DenseStrip(4, 16, 16));
  combo->ItemStateCount = 2;
  combo->itemsplit = {5, 0, 15, 0};
  combo->SetImgitem(DenseStrip(2, 20, 22));
  form.Show();
  EXPECT_EQ(edit->Height(), 24);
  EXPECT_EQ(combo->Height(), 24);
  EXPECT_EQ(combo->ButtonRect().width(), 16);
  EXPECT_EQ(combo->ButtonRect().height(), 16);
  EXPECT_EQ(combo->RowHeight(), 22);
  // The edit's left piece is 8 logical pixels: the frame's blue edge at the box's left only,
  // two device columns of it per logical one.
  const TDduiSurface &s = form.Surface();
  const int y = 2 * 10 + 24;
  EXPECT_EQ(s.Pixel(2 * 10 + 3, y), Argb(255, 0, 0, 200));
  EXPECT_NE(s.Pixel(2 * 10 + 8, y), Argb(255, 0, 0, 200));
}
