#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUIRowPicture.h"
#include "PngFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

namespace {

// Transparent rows, a row opaque in the middle with see-through ends, a row with holes in its
// opaque run, and a wholly opaque row: every kind of run the picture keeps.
TPngImage MixedPicture() {
  return MakePng(12, 6, [](int x, int y) -> Rgba {
    const std::uint8_t r = std::uint8_t(20 * x), g = std::uint8_t(40 * y);
    switch (y) {
    case 0:
    case 1:
      return {r, g, 9, 0};
    case 2:
      return {r, g, 9, std::uint8_t(x < 2 || x > 9 ? 90 : 255)};
    case 3:
      return {r, g, 9, std::uint8_t(x == 5 ? 0 : x == 8 ? 128 : 255)};
    default:
      return {r, g, 9, 255};
    }
  });
}

TDduiSurface Backdrop(int w, int h) {
  TDduiSurface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.SetPixel(x, y, Argb(x % 3 ? 255 : 60, 200, std::uint8_t(7 * x), std::uint8_t(9 * y)));
  return s;
}

} // namespace

// The prepared picture lays on exactly what stretching the picture each time lays on, inside
// any clip.
TEST(RowPicture, DrawsWhatTheStretchedPictureDraws) {
  const TPngImage png = MixedPicture();
  struct Case {
    int width, height;
    TRect clip;
  };
  for (const Case c : {Case{12, 6, {0, 0, 40, 30}}, Case{30, 12, {0, 0, 40, 30}},
                       Case{30, 12, {7, 5, 20, 11}}, Case{9, 4, {0, 6, 40, 30}}}) {
    TDduiSurface expected = Backdrop(40, 30), drawn = Backdrop(40, 30);
    expected.ClipRect = drawn.ClipRect = c.clip;
    DrawPngStretched(png, expected, {4, 3, 4 + c.width, 3 + c.height});
    TDduiRowPicture(png, c.width, c.height).DrawAt(drawn, 4, 3);
    expected.ClipRect = drawn.ClipRect = drawn.BoundsRect();
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(drawn.Pixel(x, y), expected.Pixel(x, y))
            << c.width << "x" << c.height << " at " << x << "," << y;
  }
}

TEST(RowPicture, NoPictureDrawsNothing) {
  TDduiSurface s = Backdrop(10, 10);
  const TDduiSurface before = s;
  TDduiRowPicture(TPngImage(), 10, 10).DrawAt(s, 0, 0);
  TDduiRowPicture(MixedPicture(), 0, 5).DrawAt(s, 0, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(s.Pixel(x, y), before.Pixel(x, y));
}
