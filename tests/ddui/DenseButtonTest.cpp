// Buttons on a screen of the density this program is built for (QT_SCALE_FACTOR 1.25, 1.5 or
// 2): a button shorter or taller than its skin, at any place of the window, shows the skin's
// whole border inside its device rectangle.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIButton.h"
#include "Controls/DDUI/DDUIStdButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

namespace {

constexpr Rgba kEdge{0, 0, 128, 255}, kFill{200, 220, 255, 255};
constexpr int kFrameWidth = 20, kFrameHeight = 12;

// Two frames of 20 x 12 logical rasterised at the density: a one-device-pixel edge around the
// fill, as a skin's stroke is.
TPngImage BorderedStrip(double scale) {
  const int w = int(std::lround(kFrameWidth * scale)), h = int(std::lround(kFrameHeight * scale));
  TPngImage strip = MakePng(2 * w, h, [w, h](int x, int y) {
    const int fx = x % w;
    return fx == 0 || fx == w - 1 || y == 0 || y == h - 1 ? kEdge : kFill;
  });
  strip.SetScale(scale);
  return strip;
}

std::uint32_t ArgbOf(Rgba c) {
  return Argb(c[3], c[0], c[1], c[2]);
}

struct Placement {
  bool standard; // TDDUIStdButton, else TDDUIButton
  int left, top, width, height;
};

TDduiControl *MakeButton(TDDUIForm &form, const Placement &p, const TPngImage &strip) {
  const TDduiPadding across{4, 0, 16, 0};
  if (p.standard) {
    auto *button = new TDDUIStdButton(&form);
    button->TabStop = false; // no focus frame over the edge
    button->BtnStateCount = 2;
    button->BtnSplit = across;
    button->AutoSizeFix = false;
    button->SetBounds(p.left, p.top, p.width, p.height);
    button->SetImgBtn(strip);
    return button;
  }
  auto *button = new TDDUIButton(&form);
  button->BtnStateCount = 2;
  button->BtnSplit = across;
  button->AutoSize = false;
  button->SetBounds(p.left, p.top, p.width, p.height);
  button->SetImgBtn(strip);
  return button;
}

} // namespace

TEST(DenseButton, SkinBorderEndsOnTheDeviceRectanglesEdgesWhereverTheButtonLies) {
  ShownForm f;
  const double scale = f.form.DeviceScale();
  ASSERT_NE(scale, 1.0);
  const TPngImage strip = BorderedStrip(scale);
  // Odd and even logical tops and heights round differently at fractional densities; 11 and 8
  // are shorter than the skin, 15 taller.
  const Placement placements[] = {
      {true, 10, 10, 60, 11},  {true, 80, 11, 60, 11},   {true, 150, 17, 61, 8},
      {true, 220, 20, 45, 15}, {false, 10, 50, 60, 11},  {false, 80, 51, 60, 11},
      {false, 150, 57, 61, 8}, {false, 220, 61, 45, 15},
  };
  std::vector<TDduiControl *> buttons;
  for (const Placement &p : placements)
    buttons.push_back(MakeButton(f.form, p, strip));
  f.form.RedrawAll();
  const TDduiSurface &s = f.form.Surface();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    ASSERT_EQ(buttons[i]->Height(), placements[i].height);
    const TRect d = s.ToDevice(buttons[i]->CachedRect());
    const int midX = (d.left + d.right) / 2, midY = (d.top + d.bottom) / 2;
    EXPECT_EQ(s.Pixel(midX, d.top), ArgbOf(kEdge));
    EXPECT_EQ(s.Pixel(midX, d.bottom - 1), ArgbOf(kEdge)) << "the bottom edge is cut off";
    EXPECT_EQ(s.Pixel(midX, d.bottom - 2), ArgbOf(kFill));
    EXPECT_EQ(s.Pixel(midX, d.bottom), ShownForm::kFace) << "drawn below the button";
    EXPECT_EQ(s.Pixel(d.left, midY), ArgbOf(kEdge));
    EXPECT_EQ(s.Pixel(d.right - 1, midY), ArgbOf(kEdge));
    EXPECT_EQ(s.Pixel(midX, midY), ArgbOf(kFill));
  }
}
