/*
 * Checks the converter that turns decoded picture planes into a bitmap: when it copies a frame
 * straight in and when it has to scale, which bit depths it maps to which pixel formats, and that
 * sizes it cannot allocate are refused with a message. Test frames come from libavutil's allocator
 * and are freed through a unique_ptr deleter. The suite loads the decoder library set once before
 * any test, because the ff:: entry points are only bound after a load.
 */
#include "engine/binding/FFException.h"
#include "engine/binding/FFLoad.h"
#include "engine/pipeline/FFFormatConverter.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

struct FrameDeleter {
  // av_frame_free takes the address of a pointer, frees the frame with its buffers and nulls that
  // pointer, so the deleter passes its own copy.
  void operator()(AVFrame *frame) const { ff::av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// A frame in the given format; every byte of plane 0 is the given value, chroma neutral.
Frame MakeFrame(AVPixelFormat format, int width, int height, uint8_t value) {
  Frame frame(ff::av_frame_alloc());
  frame->format = format;
  frame->width = width;
  frame->height = height;
  // Alignment 32 may pad each row beyond width times 3 bytes: 1920 x 3 = 5760 is already a
  // multiple of 32, but 641 x 3 = 1923 is not, so its padded rows can differ from the bitmap's.
  EXPECT_EQ(ff::av_frame_get_buffer(frame.get(), 32), 0);
  // Walks the allocated buffers, at most four, and stops at the first empty one; plane 0 gets the
  // value and every other plane 128, the midpoint of 8-bit chroma. A BGR24 frame has a single
  // buffer, so every byte of its packed picture is the value.
  for (int plane = 0; plane < 4 && frame->buf[plane]; ++plane)
    std::fill_n(frame->buf[plane]->data, frame->buf[plane]->size, plane == 0 ? value : 128);
  return frame;
}

class FormatConverterTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(TFFLoader::Instance().Load(DecoderLibraries)); }
};

TEST_F(FormatConverterTest, AFrameInTheBitmapLayoutNeedsNoScaler) {
  const struct {
    const char *name;
    AVPixelFormat format;
    int width, height;
    bool scaled;
  } cases[] = {
      {"1920x1080 bgr24", AV_PIX_FMT_BGR24, 1920, 1080, false},
      {"641x480 bgr24 (odd width)", AV_PIX_FMT_BGR24, 641, 480, true},
      {"64x48 yuv420p", AV_PIX_FMT_YUV420P, 64, 48, true},
  };
  for (const auto &row : cases) {
    TFormatConverter converter;
    const Frame frame = MakeFrame(row.format, row.width, row.height, 77);
    if (!row.scaled) { // the layout test needs rows exactly as long as the bitmap's
      // Asserting the row size up front turns a change in allocator padding into a setup failure
      // instead of a wrong verdict about the converter.
      ASSERT_EQ(frame->linesize[0], TBitmap::RowSizeFor(row.width, 24)) << row.name;
    }
    ASSERT_TRUE(
        converter.ToRGB(frame->data, frame->linesize, row.format, row.width, row.height, true))
        << row.name << ": " << converter.LastError();
    EXPECT_EQ(converter.ScaledLastPicture(), row.scaled) << row.name;
    const TBitmap &bitmap = converter.Bitmap();
    EXPECT_EQ(bitmap.Width(), row.width);
    EXPECT_EQ(bitmap.Height(), row.height);
    if (row.format == AV_PIX_FMT_BGR24) {
      // The first byte of the top row and the last byte of the bottom row, 3 x 1920 - 1 = 5759 for
      // the large case, must both hold the fill value 77, so nothing was lost or shifted at either
      // end.
      EXPECT_EQ(bitmap.Row(0)[0], 77) << row.name;
      EXPECT_EQ(bitmap.Row(row.height - 1)[3 * row.width - 1], 77) << row.name;
    }
  }
}

TEST_F(FormatConverterTest, OnlyTheBitmapDepthsItKnowsAreTaken) {
  TFormatConverter converter;
  const struct {
    int bits;
    AVPixelFormat format;
  } known[] = {{8, AV_PIX_FMT_BGR8},
               {15, AV_PIX_FMT_BGR555LE},
               {16, AV_PIX_FMT_BGR565LE},
               {24, AV_PIX_FMT_BGR24},
               {32, AV_PIX_FMT_BGRA}};
  for (const auto &row : known) {
    converter.SetBitsPixel(row.bits);
    // 15 and 16 bits map to the little-endian 555 and 565 formats.
    EXPECT_EQ(converter.PixelFormat(), row.format) << row.bits;
  }
  try {
    converter.SetBitsPixel(12);
    ADD_FAILURE() << "12 bits accepted";
  } catch (const FFmpegException &error) {
    EXPECT_STREQ(error.what(), "Invalid BitsPixel 12");
  }
  // 32 is the depth the loop set last, so the refused 12 left the converter's state untouched.
  EXPECT_EQ(converter.BitsPixel(), 32) << "a refused depth changes nothing";
}

TEST_F(FormatConverterTest, RefusesSizesThatCannotBeAllocated) {
  TFormatConverter converter;
  const Frame frame = MakeFrame(AV_PIX_FMT_YUV420P, 16, 16, 0);
  EXPECT_FALSE(converter.ToRGB(frame->data, frame->linesize, AV_PIX_FMT_YUV420P, -1, 16, true));
  // Width -1 is refused with no message checked; LastError is read after the second call, so it
  // holds the 20000x20000 refusal.
  EXPECT_FALSE(
      converter.ToRGB(frame->data, frame->linesize, AV_PIX_FMT_YUV420P, 20000, 20000, true));
  EXPECT_EQ(converter.LastError(), "Picture size 20000x20000 is too large");
}

} // namespace
} // namespace tarvo
