// Pictures scaled for showing: interpolated when growing, averaged when shrinking, with colours
// weighted by alpha.
#include "Controls/DDUI/DDUISmoothScale.h"
#include "PngFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;

TEST(SmoothScale, GrowingInterpolatesAnEdgeAndKeepsFlatAreasExact) {
  // Black left half, white right half, 8 x 2 grown to 20 x 5.
  const TPngImage edge = MakePng(8, 2, [](int x, int) {
    return x < 4 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  });
  const TPngImage grown = SmoothScaled(edge, 20, 5);
  ASSERT_EQ(grown.Width(), 20);
  ASSERT_EQ(grown.Height(), 5);
  int between = 0;
  for (int x = 0; x < 20; ++x) {
    const Rgba p = At(grown, x, 2);
    EXPECT_EQ(p[3], 255);
    if (x > 0) {
      EXPECT_GE(p[0], At(grown, x - 1, 2)[0]) << "the edge rises steadily at " << x;
    }
    between += p[0] > 0 && p[0] < 255;
  }
  EXPECT_GE(between, 2) << "a nearest-neighbour copy has no grey between black and white";
  EXPECT_LE(between, 4) << "and the blur stays at the edge";
  EXPECT_EQ(At(grown, 0, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(At(grown, 19, 4), (Rgba{255, 255, 255, 255}));
}

TEST(SmoothScale, ShrinkingAveragesAndSameSizeCopies) {
  const TPngImage stripes = MakePng(6, 3, [](int x, int y) {
    return Rgba{std::uint8_t(x % 2 ? 200 : 100), std::uint8_t(y * 50), 0, 255};
  });
  const TPngImage half = SmoothScaled(stripes, 3, 3);
  for (int x = 0; x < 3; ++x)
    EXPECT_EQ(At(half, x, 1), (Rgba{150, 50, 0, 255})) << x;
  const TPngImage same = SmoothScaled(stripes, 6, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      ASSERT_EQ(At(same, x, y), At(stripes, x, y)) << x << "," << y;
  EXPECT_TRUE(SmoothScaled(stripes, 0, 3).Empty());
  EXPECT_TRUE(SmoothScaled(TPngImage(), 4, 4).Empty());
}

TEST(SmoothScale, TransparentPixelsLendNoColour) {
  // Opaque red beside fully transparent green: averaged, the result is half-transparent red.
  const TPngImage pair = MakePng(2, 1, [](int x, int) {
    return x == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 0};
  });
  EXPECT_EQ(At(SmoothScaled(pair, 1, 1), 0, 0), (Rgba{255, 0, 0, 128}));
}
