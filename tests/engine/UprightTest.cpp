#include "engine/pipeline/FFUpright.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// A bitmap whose pixels all differ, with odd and unequal sides so that a swapped or shifted
// index shows.
TBitmap numberedBitmap(int width, int height, int bitsPixel) {
  TBitmap bitmap;
  bitmap.SetSize(width, height, bitsPixel);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * bitsPixel / 8; ++x)
      bitmap.Row(y)[x] = uint8_t(1 + y * width * 4 + x);
  return bitmap;
}

std::string rowsOf(const TBitmap &bitmap) {
  std::string rows;
  for (int y = 0; y < bitmap.Height(); ++y)
    rows.append(reinterpret_cast<const char *>(bitmap.Row(y)),
                bitmap.Width() * bitmap.BitsPixel() / 8);
  return rows;
}

// The probe turns its pictures itself; the conversion turns them with filters. Both must give
// the same picture, pixel for pixel, for every turn a display matrix can ask for.
TEST(UprightTest, TurningABitmapMatchesTheConversionsFilters) {
  test::TempDir dir;
  const int width = 5, height = 3;
  const TUprightTurn turns[] = {
      TUprightTurn::None,          TUprightTurn::Clockwise,       TUprightTurn::HalfTurn,
      TUprightTurn::Anticlockwise, TUprightTurn::MirrorLeftRight, TUprightTurn::MirrorUpDown,
      TUprightTurn::Transpose,     TUprightTurn::AntiTranspose};
  for (const auto &[bitsPixel, pixelFormat] : {std::pair{24, "bgr24"}, std::pair{32, "bgra"}}) {
    const TBitmap bitmap = numberedBitmap(width, height, bitsPixel);
    const std::string raw = dir.write("stored.raw", rowsOf(bitmap));
    for (const TUprightTurn turn : turns) {
      const std::string filters = UprightFilters(turn);
      SCOPED_TRACE(std::string(pixelFormat) + " " + (filters.empty() ? "none" : filters));
      EXPECT_EQ(filters.empty(), turn == TUprightTurn::None);
      const test::ProcessResult filtered = test::runProcess(
          {"ffmpeg", "-v", "error", "-f", "rawvideo", "-pix_fmt", pixelFormat, "-s", "5x3", "-i",
           raw, "-vf", filters.empty() ? "null" : filters, "-f", "rawvideo", "-"});
      ASSERT_EQ(filtered.exitCode, 0) << filtered.output;
      const TBitmap turned = TurnedUpright(bitmap, turn);
      EXPECT_EQ(turned.Width(), SwapsSides(turn) ? height : width);
      EXPECT_EQ(turned.Height(), SwapsSides(turn) ? width : height);
      EXPECT_EQ(turned.BitsPixel(), bitsPixel);
      EXPECT_EQ(rowsOf(turned), filtered.output);
    }
  }
}

} // namespace
} // namespace tarvo
