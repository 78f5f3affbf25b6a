// Skins for dense screens: which raster is loaded, resampling between densities, state
// pictures prepared at a density, text rendered at a density, and strips rasterised whole.
#include "Controls/DDUI/DDUISkin.h"
#include "Controls/DDUI/DDUIText.h"
#include "PngFixtures.h"
#include "platform/SvgRaster.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::test::TempDir;

TEST(SkinDensity, LoadsTheLowestRasterNotBelowTheScreen) {
  const std::pair<double, double> cases[] = {{1, 1},      {1.1, 1.25}, {1.25, 1.25}, {1.5, 1.5},
                                             {1.6, 1.75}, {2, 2},      {2.25, 2.5},  {4, 3}};
  for (auto [screen, raster] : cases)
    EXPECT_EQ(SkinScaleFor(screen), raster) << screen;
  EXPECT_EQ(SkinFileName("button", 1), "button.png");
  EXPECT_EQ(SkinFileName("button", 1.25), "button@1.25x.png");
  EXPECT_EQ(SkinFileName("button", 2), "button@2x.png");
}

TEST(SkinDensity, LoadSkinTakesTheDenseFileAndFallsBackToThePlainOne) {
  TempDir dir;
  ASSERT_TRUE(SolidRgba(8, 4, {1, 2, 3, 255}).SaveToFile(dir.file("a.png")));
  ASSERT_TRUE(SolidRgba(16, 8, {1, 2, 3, 255}).SaveToFile(dir.file("a@2x.png")));
  ASSERT_TRUE(SolidRgba(8, 4, {1, 2, 3, 255}).SaveToFile(dir.file("b.png")));
  TPngImage png;
  ASSERT_TRUE(LoadSkin(png, dir.path().string(), "a", 2));
  EXPECT_EQ(png.Scale(), 2);
  EXPECT_EQ(LogicalSize(png), (TSize{8, 4}));
  ASSERT_TRUE(LoadSkin(png, dir.path().string(), "b", 2)); // no dense raster: the plain one
  EXPECT_EQ(png.Scale(), 1);
  std::string error;
  EXPECT_FALSE(LoadSkin(png, dir.path().string(), "missing", 1, &error));
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

TEST(SkinDensity, ShrinkingAveragesAndTransparentPixelsLendNoColour) {
  // Density 2: each logical pixel is a 2 x 2 block of black and white, or red beside clear.
  TPngImage dense = MakePng(4, 2, [](int x, int y) {
    if (x < 2)
      return (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255};
    return x == 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 0};
  });
  dense.SetScale(2);
  const TPngImage plain = MatchScale(dense, 1);
  ASSERT_EQ(plain.Width(), 2);
  EXPECT_EQ(plain.Scale(), 1);
  EXPECT_EQ(At(plain, 0, 0), (Rgba{128, 128, 128, 255}));
  EXPECT_EQ(At(plain, 1, 0), (Rgba{255, 0, 0, 128}));
  // The same density gives the same picture; growing repeats pixels.
  EXPECT_EQ(MatchScale(dense, 2).Pixels(), dense.Pixels());
  const TPngImage grown = MatchScale(plain, 2);
  EXPECT_EQ(grown.Width(), 4);
  EXPECT_EQ(At(grown, 1, 1), At(plain, 0, 0));
}

TEST(SkinDensity, PreparedFrameKeepsCornersAtDeviceSizeAndFillsTheControl) {
  // A 1.25 strip of two frames, each 8 x 8 logical (10 x 10 pixels): a 2-pixel blue border
  // around white in frame 1. Split at 2, 2, 6, 6 logical; the control is 20 x 12 logical.
  TPngImage strip = MakePng(20, 10, [](int x, int y) {
    const int fx = x % 10;
    const bool border = fx < 2 || fx >= 8 || y < 2 || y >= 8;
    return x < 10 ? Rgba{0, 0, 0, 255} : border ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255};
  });
  strip.SetScale(1.25);
  const TPngImage frame = PrepareFrame(strip, 2, 1, {2, 2, 6, 6}, {20, 12}, 1.25);
  ASSERT_EQ(frame.Width(), 25);
  ASSERT_EQ(frame.Height(), 15);
  EXPECT_EQ(frame.Scale(), 1.25);
  EXPECT_EQ(At(frame, 0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(At(frame, 24, 14), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(At(frame, 12, 7), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(At(frame, 12, 0), (Rgba{0, 0, 255, 255})); // the top edge runs across
  // No split: the frame as it is, brought to the density asked for.
  EXPECT_EQ(PrepareFrame(strip, 2, 1, {}, {20, 12}, 2).Width(), 16);
}

TEST(SkinDensity, DenseTextHasDetailAnUpscaledCopyLacks) {
  TDduiFont font;
  font.pointSize = 9;
  TDduiSurface plain(60, 20), dense(120, 40);
  plain.Clear(0xFFFFFFFF);
  dense.Clear(0xFFFFFFFF);
  dense.Scale = 2;
  DrawSurfaceText(plain, font, {0, 0, 60, 20}, tarvo::platform::tfSingleLine, "Wag");
  DrawSurfaceText(dense, font, {0, 0, 60, 20}, tarvo::platform::tfSingleLine, "Wag");
  // An upscaled copy is made of uniform 2 x 2 blocks; dense text is not.
  int mixedBlocks = 0, inked = 0;
  for (int y = 0; y < 40; y += 2)
    for (int x = 0; x < 120; x += 2) {
      const std::uint32_t p = dense.Pixel(x, y);
      inked += p != 0xFFFFFFFF;
      mixedBlocks += p != dense.Pixel(x + 1, y) || p != dense.Pixel(x, y + 1) ||
                     p != dense.Pixel(x + 1, y + 1);
    }
  EXPECT_GT(inked, 20);
  EXPECT_GT(mixedBlocks, 20);
  // Same layout: ink lies in the same logical columns.
  auto inkColumns = [](const TDduiSurface &s, int k) {
    int first = -1, last = -1;
    for (int x = 0; x < s.Width(); ++x)
      for (int y = 0; y < s.Height(); ++y)
        if ((s.Pixel(x, y) & 0xFF) < 128) {
          first = first < 0 ? x / k : first;
          last = x / k;
        }
    return std::pair{first, last};
  };
  const auto [p0, p1] = inkColumns(plain, 1);
  const auto [d0, d1] = inkColumns(dense, 2);
  EXPECT_NEAR(d0, p0, 1);
  EXPECT_NEAR(d1, p1, 1);
}

TEST(SkinRaster, StripFramesStayWholeAtFractionalDensities) {
  TempDir dir;
  const std::string svg = dir.write(
      "strip.svg",
      R"(<svg data-hframes="3" xmlns="http://www.w3.org/2000/svg" width="123" height="20">)"
      R"(<rect x="0" y="0" width="41" height="20" fill="#ff0000"/>)"
      R"(<rect x="41" y="0" width="41" height="20" fill="#00ff00"/>)"
      R"(<rect x="82" y="0" width="41" height="20" fill="#0000ff"/></svg>)");
  const tarvo::platform::SvgStrip strip = tarvo::platform::svgStripOf(svg);
  EXPECT_EQ(strip.frames, 3);
  EXPECT_FALSE(strip.vertical);
  std::string error;
  ASSERT_TRUE(tarvo::platform::rasterizeSvg(svg, dir.file("s.png"), error, 1.25, strip)) << error;
  TPngImage png;
  ASSERT_TRUE(png.LoadFromFile(dir.file("s.png")));
  ASSERT_EQ(png.Width(), 153); // 3 x round(41 x 1.25), a whole multiple of the frame count
  EXPECT_EQ(png.Height(), 25);
  // Every frame is its own colour up to its last column: no frame bleeds into the next.
  const Rgba colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  for (int f = 0; f < 3; ++f)
    for (int x : {f * 51, f * 51 + 50})
      EXPECT_EQ(At(png, x, 12), colours[f]) << x;
}
