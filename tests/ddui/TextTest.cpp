/*
 * Tests for drawing text onto a DDUI surface. Text keeps each pixel's existing alpha, so it is
 * invisible on fully transparent pixels. It stays inside both its rectangle and the surface clip,
 * DrawGlowText adds a coloured halo around it, and the drawing call reports whether the line was
 * shortened with an ellipsis. ChangedPixels counts the pixels that differ from the cleared colour,
 * and most tests use that count to tell whether anything was drawn.
 */
#include "Controls/DDUI/DDUIText.h"
#include "PngFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

// The comparison is exact, so faint anti-aliased pixels count as changed too.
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
  // Black text on white or near-white backgrounds makes every drawn pixel differ from the
  // background.
  f.color = RGBColor(0, 0, 0);
  return f;
}

} // namespace

TEST(SurfaceText, TakesTheAlphaOfTheBackground) {
  const std::uint32_t halfWhite = Argb(128, 255, 255, 255);
  TDduiSurface s(80, 20);
  s.Clear(halfWhite);
  DrawSurfaceText(s, BlackFont(), {0, 0, 80, 20}, tfSingleLine | tfVCenter, "Tarvo");
  // More than 20 changed pixels shows that text was drawn. The loop that follows checks that none
  // of them lost the background's 128 alpha.
  EXPECT_GT(ChangedPixels(s, halfWhite), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(s.Pixel(x, y) >> 24, 128u) << x << "," << y;
}

TEST(SurfaceText, StaysInvisibleOnATransparentRegion) {
  TDduiSurface s(80, 20);
  s.Clear(0);
  // Only alpha is checked here: whatever colour bits change, every pixel stays fully transparent.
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
        // Every pixel outside the 10..40 by 5..25 rectangle stays white, although the string is
        // far wider than 30 pixels.
        ASSERT_EQ(s.Pixel(x, y), white) << x << "," << y;
      }
  const int before = ChangedPixels(s, white);
  EXPECT_GT(before, 0);
  // The rectangle's left and right are both 50, so its width is zero: nothing is drawn and the
  // count stays the same.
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
      // A pixel counts as reddish when red exceeds blue by more than 20. Black text and a white
      // background have equal channels, so only glow pixels pass.
      reddish += ((p >> 16) & 0xFF) > (p & 0xFF) + 20;
    }
  EXPECT_GT(reddish, 10);
}

// An opaque area takes the text in place; a clip showing part of the rectangle must show
// exactly that part of the text, at every density.
TEST(SurfaceText, PartlyClippedTextOnAnOpaqueAreaMatchesTheWholeText) {
  const std::uint32_t white = Argb(255, 255, 255, 255);
  const TRect text{4, 3, 74, 23};
  // At scales 1.5 and 2, logical coordinates fall between device pixels, so the clip must still
  // cut the glyphs exactly where the whole drawing has them.
  for (const double scale : {1.0, 1.5, 2.0}) {
    TDduiSurface whole;
    whole.Scale = scale;
    // ToDevice converts logical units to device pixels, so the surface covers 80 by 26 logical
    // units at every scale.
    whole.SetSize(whole.ToDevice(80), whole.ToDevice(26));
    whole.Clear(white);
    DrawSurfaceText(whole, BlackFont(), text, tfSingleLine | tfVCenter | tfCenter, "Tarvo gy");
    ASSERT_GT(ChangedPixels(whole, white), 20) << scale;
    const TRect device = whole.ToDevice(text);
    // The first clip removes the text's left 9 device pixels. The second keeps only the rows from
    // 7 pixels below the text's top to 3 pixels above its bottom, which slices through the glyphs.
    for (const TRect clip : {TRect{device.left + 9, 0, whole.Width(), whole.Height()},
                             TRect{0, device.top + 7, whole.Width(), device.bottom - 3}}) {
      TDduiSurface part;
      part.Scale = scale;
      part.SetSize(whole.Width(), whole.Height());
      part.Clear(white);
      part.ClipRect = clip;
      DrawSurfaceText(part, BlackFont(), text, tfSingleLine | tfVCenter | tfCenter, "Tarvo gy");
      // The clip is reset to the whole surface, so the surface is left without a partial clip.
      part.ClipRect = part.BoundsRect();
      for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
          ASSERT_EQ(part.Pixel(x, y), clip.contains({x, y}) ? whole.Pixel(x, y) : white)
              << "scale " << scale << " at " << x << "," << y;
    }
  }
}

TEST(SurfaceText, AnswersWhetherTheLineWasShortened) {
  struct Case {
    std::uint32_t background;
    int width;
    const char *text;
    bool shortened;
  };
  // Each width is tried on both an opaque background and an alpha-100 one, so the flag is checked
  // whether or not the background is fully opaque.
  for (const Case c : {Case{Argb(255, 255, 255, 255), 200, "short", false},
                       Case{Argb(255, 255, 255, 255), 40, "a title far too long to fit", true},
                       Case{Argb(100, 255, 255, 255), 200, "short", false},
                       Case{Argb(100, 255, 255, 255), 40, "a title far too long to fit", true}}) {
    TDduiSurface s(220, 20);
    s.Clear(c.background);
    // With tfEndEllipsis the result is true only when the text did not fit, here in the 40-pixel
    // width.
    EXPECT_EQ(DrawSurfaceText(s, BlackFont(), {0, 0, c.width, 20},
                              tfSingleLine | tfEndEllipsis | tfNoPrefix, c.text),
              c.shortened)
        << c.text << " in " << c.width;
  }
}
