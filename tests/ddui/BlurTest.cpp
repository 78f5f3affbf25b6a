/*
 * Tests the Gaussian blur: the one-row kernel built from a radius, the kernel's argument checks,
 * and Apply on small surfaces. Apply runs with clamped and wrapped edges and with and without
 * alpha filtering.
 */
#include "Controls/DDUI/DDUIGaussianBlur.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

using namespace tarvo::ddui;

TEST(GaussianFilter, KernelIsNormalisedSymmetricAndSized) {
  const TDDUIGaussianFilter filter(2.5f);
  const TDDUIKernel &k = filter.Kernel();
  // Radius 2.5 gives a half width of 3, so 2 * 3 + 1 = 7 taps.
  ASSERT_EQ(k.Width(), 7); // ceil(2.5) = 3
  ASSERT_EQ(k.Height(), 1);
  float sum = 0;
  for (int i = 0; i < k.Width(); ++i)
    sum += k.Weight(i, 0);
  EXPECT_NEAR(sum, 1.0f, 1e-5f);
  // Index 3 is the centre tap, so index 0 lies at distance 3, beyond the 2.5 radius, and weighs
  // zero.
  EXPECT_FLOAT_EQ(k.Weight(0, 0), 0.0f); // x = 3 lies beyond the radius
  EXPECT_FLOAT_EQ(k.Weight(1, 0), k.Weight(5, 0));
  EXPECT_GT(k.Weight(3, 0), k.Weight(2, 0));
  EXPECT_EQ(filter.EdgeMode, TEdgeMode::emWrap);
  EXPECT_TRUE(filter.FilterAlpha);
}

TEST(GaussianFilter, KernelErrors) {
  EXPECT_THROW(TDDUIKernel(0, 1, {1.0f}), std::invalid_argument);
  EXPECT_THROW(TDDUIKernel(1, 0, {1.0f}), std::invalid_argument);
  // A 2 x 2 kernel needs four weights, and only one is given.
  EXPECT_THROW(TDDUIKernel(2, 2, {1.0f}), std::invalid_argument);
  const TDDUIKernel k(1, 1, {1.0f});
  EXPECT_THROW(k.Weight(1, 0), std::out_of_range);
  try {
    TDDUIKernel(0, 1, {});
    FAIL() << "no exception";
  } catch (const std::invalid_argument &e) {
    EXPECT_STREQ(e.what(), "Kenel width is less than or equal to zero.");
  }
}

// One white pixel on black, with clamped edges. It must spread out evenly in all four directions.
// The corner at distance 4 lies beyond radius 2 and stays black, and opaque input keeps alpha 255.
TEST(GaussianFilter, SpreadsAPointAndKeepsUniformAreas) {
  TDduiSurface s(9, 9);
  s.Clear(0xFF000000u);
  s.SetPixel(4, 4, 0xFFFFFFFFu);
  TDDUIGaussianFilter filter(2);
  filter.EdgeMode = TEdgeMode::emClamp;
  filter.Apply(s);
  const auto red = [&](int x, int y) { return (s.Pixel(x, y) >> 16) & 0xFF; };
  EXPECT_LT(red(4, 4), 255u);
  EXPECT_GT(red(4, 4), red(5, 4));
  EXPECT_EQ(red(3, 4), red(5, 4));
  EXPECT_EQ(red(4, 3), red(4, 5));
  EXPECT_EQ(red(0, 0), 0u);
  EXPECT_EQ(s.Pixel(0, 0) >> 24, 255u);

  TDduiSurface flat(5, 3);
  flat.Clear(0x80402010u);
  TDDUIGaussianFilter(3).Apply(flat);
  // With normalised weights a uniform area is unchanged, translucent alpha 0x80 included.
  EXPECT_EQ(flat.Pixel(2, 1), 0x80402010u);
}

TEST(GaussianFilter, WrapCarriesAcrossEdgesAndOpaqueModeSetsAlpha) {
  TDduiSurface s(5, 1);
  s.Clear(0);
  s.SetPixel(0, 0, 0xFFFF0000u);
  TDDUIGaussianFilter filter(1.5f);
  filter.FilterAlpha = false;
  filter.Apply(s);
  // Wrap mode carries the pixel at x 0 over to x 4. With FilterAlpha off, alpha is set to 255 even
  // where the source was fully transparent.
  EXPECT_GT((s.Pixel(4, 0) >> 16) & 0xFF, 0u); // wrapped from the left edge
  EXPECT_EQ(s.Pixel(2, 0) >> 24, 255u);
}
