#include "Controls/DDUI/DDUIImage.h"
#include "PngFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

namespace {

// Column x of a strip has red = x, so every frame shows where it was cut from.
TPngImage ColumnStrip(int w, int h) {
  return MakePng(w, h, [](int x, int y) { return Rgba{std::uint8_t(x), std::uint8_t(y), 7, 200}; });
}

} // namespace

TEST(StateFrames, CutsEqualFramesFromTheirColumns) {
  const TPngImage strip = ColumnStrip(123, 20);
  for (int i = 0; i < 3; ++i) {
    const TPngImage frame = CutStateFrame(strip, 3, i);
    ASSERT_EQ(frame.Width(), 41);
    ASSERT_EQ(frame.Height(), 20);
    EXPECT_EQ(At(frame, 0, 0), (Rgba{std::uint8_t(41 * i), 0, 7, 200}));
    EXPECT_EQ(At(frame, 40, 19), (Rgba{std::uint8_t(41 * i + 40), 19, 7, 200}));
  }
}

TEST(StateFrames, InvalidCutsGiveNoFrame) {
  const TPngImage strip = ColumnStrip(123, 20);
  EXPECT_TRUE(CutStateFrame(strip, 3, 3).Empty());
  EXPECT_TRUE(CutStateFrame(strip, 3, -1).Empty());
  EXPECT_TRUE(CutStateFrame(ColumnStrip(100, 20), 3, 0).Empty());
  EXPECT_TRUE(CutStateFrame(strip, 0, 0).Empty());
  EXPECT_TRUE(CutStateFrame(TPngImage(), 1, 0).Empty());
}

TEST(StateFrames, VerticalStripCutsRows) {
  const TPngImage strip = ColumnStrip(16, 48);
  const TPngImage frame = CutStateFrameVert(strip, 3, 2);
  ASSERT_EQ(frame.Width(), 16);
  ASSERT_EQ(frame.Height(), 16);
  EXPECT_EQ(At(frame, 3, 0)[1], 32);
}

TEST(SkinSplit, NineSliceRejectsDegenerateOrOutsidePoints) {
  const TPngImage png = ColumnStrip(10, 8);
  TPng9 p;
  EXPECT_FALSE(SplitPng9(png, {3, 2}, {3, 5}, 255, clNone, p));  // x1 == x2
  EXPECT_FALSE(SplitPng9(png, {3, 5}, {6, 5}, 255, clNone, p));  // y1 == y2
  EXPECT_FALSE(SplitPng9(png, {3, 2}, {10, 5}, 255, clNone, p)); // past the last column
  EXPECT_FALSE(SplitPng9(png, {3, 2}, {6, 5}, 256, clNone, p));
  EXPECT_FALSE(SplitPng9(TPngImage(), {3, 2}, {6, 5}, 255, clNone, p));
  EXPECT_TRUE(SplitPng9(png, {3, 2}, {9, 5}, 255, clNone, p)); // on the last column: inside
}

TEST(SkinSplit, NineSlicePiecesInOrderWithAlphaScaled) {
  const TPngImage png = ColumnStrip(10, 8);
  TPng9 p;
  ASSERT_TRUE(SplitPng9(png, {3, 2}, {6, 5}, 128, clNone, p));
  const std::pair<const TPngImage *, std::array<int, 4>> expected[] = {
      {&p.TopLeft, {3, 2, 0, 0}},    {&p.Top, {3, 2, 3, 0}},    {&p.TopRight, {4, 2, 6, 0}},
      {&p.Left, {3, 3, 0, 2}},       {&p.Centre, {3, 3, 3, 2}}, {&p.Right, {4, 3, 6, 2}},
      {&p.BottomLeft, {3, 3, 0, 5}}, {&p.Bottom, {3, 3, 3, 5}}, {&p.BottomRight, {4, 3, 6, 5}}};
  for (const auto &[piece, e] : expected) {
    EXPECT_EQ(piece->Width(), e[0]);
    EXPECT_EQ(piece->Height(), e[1]);
    EXPECT_EQ(At(*piece, 0, 0), (Rgba{std::uint8_t(e[2]), std::uint8_t(e[3]), 7, 200 * 128 / 255}));
  }
}

TEST(SkinSplit, ThreeSliceValidity) {
  const TPngImage png = ColumnStrip(10, 4);
  TPng3 p;
  EXPECT_FALSE(SplitPng3Hor(png, 0, 5, 255, clNone, p));
  EXPECT_FALSE(SplitPng3Hor(png, 6, 5, 255, clNone, p));
  EXPECT_FALSE(SplitPng3Hor(png, 3, 11, 255, clNone, p)); // would read past the image
  ASSERT_TRUE(SplitPng3Hor(png, 3, 10, 255, clNone, p));
  EXPECT_EQ(p.First.Width(), 3);
  EXPECT_EQ(p.Middle.Width(), 7);
  EXPECT_TRUE(p.Last.Empty());
  ASSERT_TRUE(SplitPng3Ver(png, 1, 3, 255, clNone, p));
  EXPECT_EQ(p.Middle.Height(), 2);
  EXPECT_EQ(At(p.Last, 5, 0), (Rgba{5, 3, 7, 200}));
}

TEST(SkinTile, NineSliceNeedsOneColumnMoreThanTheEnds) {
  TPng9 p;
  ASSERT_TRUE(SplitPng9(ColumnStrip(10, 8), {3, 2}, {6, 5}, 255, clNone, p));
  // Ends: 3 + 4 columns, 2 + 3 rows.
  EXPECT_TRUE(TilePng9(7, 20, p).Empty());
  EXPECT_TRUE(TilePng9(20, 5, p).Empty());
  const TPngImage one = TilePng9(8, 6, p);
  ASSERT_EQ(one.Width(), 8);
  EXPECT_EQ(At(one, 3, 0)[0], 3); // the one-column top run is the top piece's first column
  EXPECT_EQ(At(one, 4, 0)[0], 6); // the top-right piece follows at once
}

TEST(SkinTile, NineSliceRepeatsMiddlePieces) {
  TPng9 p;
  ASSERT_TRUE(SplitPng9(ColumnStrip(10, 8), {3, 2}, {6, 5}, 255, clNone, p));
  const TPngImage big = TilePng9(20, 12, p);
  // Top run from x = 3 to 16 repeats source columns 3, 4, 5.
  for (int x = 3; x < 16; ++x)
    EXPECT_EQ(At(big, x, 0)[0], 3 + (x - 3) % 3) << x;
  // Right edge ends with the top-right piece's last column; bottom rows end with row 7.
  EXPECT_EQ(At(big, 19, 0)[0], 9);
  EXPECT_EQ(At(big, 19, 11)[1], 7);
  // Centre rows repeat source rows 2..4.
  EXPECT_EQ(At(big, 5, 2 + 4)[1], 2 + 4 % 3);
}

TEST(SkinTile, ThreeSliceToWidth) {
  const TPngImage png = ColumnStrip(10, 4);
  EXPECT_TRUE(TilePng3Hor(png, 3, 6, 255, clNone, 7).Empty()); // no room for the middle
  const TPngImage wide = TilePng3Hor(png, 3, 6, 255, clNone, 15);
  ASSERT_EQ(wide.Width(), 15);
  ASSERT_EQ(wide.Height(), 4);
  EXPECT_EQ(At(wide, 2, 0)[0], 2);
  EXPECT_EQ(At(wide, 6, 0)[0], 3); // middle repeated: columns 3 4 5 3 ...
  EXPECT_EQ(At(wide, 14, 0)[0], 9);
  const TPngImage tall = TilePng3Ver(ColumnStrip(4, 10), 3, 6, 255, clNone, 15);
  ASSERT_EQ(tall.Height(), 15);
  EXPECT_EQ(At(tall, 0, 14)[1], 9);
}

TEST(SkinRecolor, ColoursAndLightness) {
  std::uint8_t r = 255, g = 255, b = 255;
  RecolorPixel(r, g, b, RGBColor(0, 0, 255)); // white stays white
  EXPECT_EQ((Rgba{r, g, b, 0}), (Rgba{255, 255, 255, 0}));
  r = g = b = 0;
  RecolorPixel(r, g, b, RGBColor(0, 200, 0)); // black stays black
  EXPECT_EQ((Rgba{r, g, b, 0}), (Rgba{0, 0, 0, 0}));
  // Mid grey takes a pure blue's hue and saturation, keeping its lightness (about 50 %).
  r = g = b = 128;
  RecolorPixel(r, g, b, RGBColor(0, 0, 255));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(b, 255);
}

TEST(SkinRecolor, NoColourCopiesAndAlphaScales) {
  const TPngImage png = SolidRgba(2, 2, {10, 120, 230, 200});
  const TPngImage same = RecolorPng(png, clNone, 255);
  EXPECT_EQ(At(same, 1, 1), (Rgba{10, 120, 230, 200}));
  const TPngImage faded = RecolorPng(png, clNone, 100);
  EXPECT_EQ(At(faded, 0, 0), (Rgba{10, 120, 230, 200 * 100 / 255}));
  const TPngImage red = RecolorPng(SolidRgba(1, 1, {255, 255, 255, 9}), RGBColor(255, 0, 0), 255);
  EXPECT_EQ(At(red, 0, 0), (Rgba{255, 255, 255, 9}));
}

TEST(SkinGray, PureRedAtFullAmount) {
  TPngImage png = SolidRgba(1, 1, {255, 0, 0, 255});
  GrayPng(png, 255);
  EXPECT_EQ(At(png, 0, 0), (Rgba{76, 76, 76, 255}));
}

TEST(SkinGray, AmountZeroKeepsColourNearly) {
  TPngImage png = SolidRgba(1, 1, {200, 100, 50, 255});
  GrayPng(png, 0);
  // c * 255/256 plus lum/256: 199 + 0 (lum 125 / 256 rounds to 0).
  EXPECT_EQ(At(png, 0, 0), (Rgba{199, 100, 50, 255}));
}

TEST(SkinSolid, FillsOpaque) {
  const TPngImage png = SolidPng(3, 2, RGBColor(1, 2, 3));
  EXPECT_EQ(At(png, 2, 1), (Rgba{1, 2, 3, 255}));
}

TEST(SurfaceCombine, BlendAndMergeArithmetic) {
  const std::uint32_t fore = Argb(128, 255, 0, 0), back = Argb(255, 0, 0, 255);
  EXPECT_EQ(BlendPixel(fore, back), Argb(255, 128, 0, 127));
  EXPECT_EQ(MergePixel(fore, back), Argb(255, 128, 0, 127));
  // Merge over half-transparent background: Ra = 255 - 127*127/255 = 192.
  const std::uint32_t halfBack = Argb(128, 0, 0, 255);
  EXPECT_EQ(MergePixel(fore, halfBack), Argb(192, 170, 0, 85));
  // Blend keeps the background's alpha.
  EXPECT_EQ(BlendPixel(fore, halfBack) >> 24, 128u);
  EXPECT_EQ(MergePixel(Argb(255, 1, 2, 3), halfBack), Argb(255, 1, 2, 3));
  EXPECT_EQ(MergePixel(Argb(0, 1, 2, 3), halfBack), halfBack);
  EXPECT_EQ(MergePixel(fore, Argb(0, 9, 9, 9)), fore);
}

TEST(PngCompose, PngOverSurfaceArithmetic) {
  TDduiSurface s(2, 1);
  s.Clear(Argb(100, 0, 0, 200));
  DrawPngAt(SolidRgba(2, 1, {255, 0, 0, 128}), s, {0, 0, 2, 1});
  // colour (128*255 + 127*0 + 127)/255 = 128, blue (127*200 + 127)/255 = 100;
  // alpha 255 - (155*127 + 127)/255 = 178.
  EXPECT_EQ(s.Pixel(0, 0), Argb(178, 128, 0, 100));
}

TEST(PngCompose, StretchUsesNearestSamples) {
  TDduiSurface s(4, 1);
  s.Clear(0);
  DrawPngAt(MakePng(2, 1,
                    [](int x, int) {
                      return Rgba{std::uint8_t(x * 100), 0, 0, 255};
                    }),
            s, {0, 0, 4, 1});
  const std::uint32_t left = Argb(255, 0, 0, 0), right = Argb(255, 100, 0, 0);
  EXPECT_EQ(s.Pixel(0, 0), left);
  EXPECT_EQ(s.Pixel(3, 0), right);
  // A rectangle smaller than the image shows its top-left part unscaled.
  TDduiSurface small(1, 1);
  small.Clear(0);
  DrawPngAt(MakePng(2, 1,
                    [](int x, int) {
                      return Rgba{std::uint8_t(x * 100), 0, 0, 255};
                    }),
            small, {0, 0, 1, 1});
  EXPECT_EQ(small.Pixel(0, 0), left);
}

TEST(StretchDraw, NinePiecesFollowTheSplit) {
  // A 4 x 4 skin whose pixel (x, y) has red 10x + y, split at 1, 1, 3, 3.
  TDduiSurface skin = PngToSurface(MakePng(4, 4, [](int x, int y) {
    return Rgba{std::uint8_t(10 * x + y), 0, 0, 255};
  }));
  TDduiSurface s(8, 6);
  s.Clear(0);
  StretchDraw9(s, skin, {1, 1, 3, 3}, TSurfaceCombine::scMerge);
  auto red = [&](int x, int y) { return int((s.Pixel(x, y) >> 16) & 0xFF); };
  EXPECT_EQ(red(0, 0), 0);
  EXPECT_EQ(red(7, 0), 30);
  EXPECT_EQ(red(7, 5), 33);
  EXPECT_EQ(red(0, 5), 3);
  // Right column: target x 7 from source x 3; bottom row from source row 3.
  EXPECT_EQ(red(7, 2), 32); // target row 2 samples source row 2 of the right piece's rows 1..2
  // Centre source (1..3) x (1..3) stretched over (1..7) x (1..5).
  EXPECT_EQ(red(1, 1), 11);
  EXPECT_EQ(red(6, 4), 22);
}

TEST(StretchDraw, InvalidSplitStretchesWholeSkinAndMergeKeepsBackground) {
  TDduiSurface skin = PngToSurface(SolidRgba(2, 2, {0, 0, 0, 0}));
  TDduiSurface s(5, 5);
  s.Clear(Argb(255, 1, 2, 3));
  StretchDraw9(s, skin, {0, 0, 0, 0}, TSurfaceCombine::scMerge);
  EXPECT_EQ(s.Pixel(4, 4), Argb(255, 1, 2, 3));
}

TEST(SurfaceAlphaOps, FadeSetAlphaRestoreAndCopy) {
  TDduiSurface s(3, 3);
  s.Clear(Argb(255, 200, 100, 51));
  FadeRect(s, {0, 0, 1, 1}, 128);
  EXPECT_EQ(s.Pixel(0, 0), Argb(128, 100, 50, 26));
  EXPECT_EQ(s.Pixel(1, 1), Argb(255, 200, 100, 51));
  SetRectAlpha(s, {1, 1, 9, 9}, 300);
  EXPECT_EQ(s.Pixel(2, 2), Argb(255, 200, 100, 51));
  SetRectAlpha(s, {1, 1, 2, 2}, 7);
  EXPECT_EQ(s.Pixel(1, 1), Argb(7, 200, 100, 51));

  TDduiSurface snap;
  s.OuterColor = Argb(1, 2, 3, 4);
  CopySurfaceRect(snap, s, {2, 2, 4, 4}); // half outside: the outer colour
  EXPECT_EQ(snap.Pixel(0, 0), s.Pixel(2, 2));
  EXPECT_EQ(snap.Pixel(1, 1), Argb(1, 2, 3, 4));
  s.Clear(0);
  RestoreRect(s, snap, {2, 2, 4, 4});
  EXPECT_EQ(s.Pixel(2, 2), Argb(255, 200, 100, 51));
}

TEST(DrawTiled, RunsEndWithScaledCopies) {
  const TPngImage opaque = MakePng(10, 8, [](int x, int y) {
    return Rgba{std::uint8_t(x), std::uint8_t(y), 7, 255};
  });
  TPng9 p;
  ASSERT_TRUE(SplitPng9(opaque, {3, 2}, {6, 5}, 255, clNone, p));
  TDduiSurface s;
  DrawTiled9(s, 11, 9, p);
  ASSERT_EQ(s.Width(), 11);
  ASSERT_EQ(s.Height(), 9);
  auto red = [&](int x, int y) { return int((s.Pixel(x, y) >> 16) & 0xFF); };
  EXPECT_EQ(red(3, 0), 3);
  EXPECT_EQ(red(6, 0), 3); // the last copy, one column wide, scaled from the 3-wide piece
  EXPECT_EQ(red(10, 0), 9);
  EXPECT_EQ(int((s.Pixel(10, 8) >> 8) & 0xFF), 7); // bottom-right corner: source row 7

  // Translucent pieces compose over the cleared surface: alpha kept, colour scaled.
  ASSERT_TRUE(SplitPng9(ColumnStrip(10, 8), {3, 2}, {6, 5}, 255, clNone, p));
  DrawTiled9(s, 11, 9, p);
  EXPECT_EQ(s.Pixel(10, 8), Argb(200, 7, 5, 5)); // (200 * c + 127) / 255 for c = 9, 7, 7
}
