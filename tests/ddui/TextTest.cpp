#include "Controls/DDUI/DDUIText.h"
#include "PngFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

int ChangedPixels(const TDduiSurface &a, std::uint32_t background) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      n += a.Pixel(x, y) != background;
  return n;
}

TDduiFont BlackFont() {
  TDduiFont f;
  f.pointSize = 10;
  f.color = RGBColor(0, 0, 0);
  return f;
}

} // namespace

TEST(SurfaceText, TakesTheAlphaOfTheBackground) {
  const std::uint32_t halfWhite = Argb(128, 255, 255, 255);
  TDduiSurface s(80, 20);
  s.Clear(halfWhite);
  DrawSurfaceText(s, BlackFont(), {0, 0, 80, 20}, tfSingleLine | tfVCenter, "Tarvo");
  EXPECT_GT(ChangedPixels(s, halfWhite), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(s.Pixel(x, y) >> 24, 128u) << x << "," << y;
}

TEST(SurfaceText, StaysInvisibleOnATransparentRegion) {
  TDduiSurface s(80, 20);
  s.Clear(0);
  DrawSurfaceText(s, BlackFont(), {0, 0, 80, 20}, tfSingleLine, "Tarvo");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(s.Pixel(x, y) >> 24, 0u);
}

TEST(SurfaceText, StaysInsideItsRectangle) {
  const std::uint32_t white = Argb(255, 255, 255, 255);
  TDduiSurface s(100, 30);
  s.Clear(white);
  DrawSurfaceText(s, BlackFont(), {10, 5, 40, 25}, tfSingleLine, "A long title that spills");
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x)
      if (x < 10 || x >= 40 || y < 5 || y >= 25) {
        ASSERT_EQ(s.Pixel(x, y), white) << x << "," << y;
      }
  const int before = ChangedPixels(s, white);
  EXPECT_GT(before, 0);
  DrawSurfaceText(s, BlackFont(), {50, 5, 50, 25}, tfSingleLine, "empty rectangle");
  EXPECT_EQ(ChangedPixels(s, white), before);
}

TEST(SurfaceText, GlowSurroundsTheText) {
  const std::uint32_t white = Argb(255, 255, 255, 255);
  TDduiSurface plain(60, 24), glow(60, 24);
  plain.Clear(white);
  glow.Clear(white);
  DrawSurfaceText(plain, BlackFont(), {0, 0, 60, 24}, tfSingleLine | tfCenter | tfVCenter, "Hi");
  DrawGlowText(glow, BlackFont(), {0, 0, 60, 24}, 3, RGBColor(255, 0, 0),
               tfSingleLine | tfCenter | tfVCenter, "Hi");
  EXPECT_GT(ChangedPixels(glow, white), ChangedPixels(plain, white));
  int reddish = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 60; ++x) {
      const std::uint32_t p = glow.Pixel(x, y);
      reddish += ((p >> 16) & 0xFF) > (p & 0xFF) + 20;
    }
  EXPECT_GT(reddish, 10);
}
