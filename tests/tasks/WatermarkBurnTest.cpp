/*
 * Runs the whole conversion path with a watermark. ffmpeg makes a one-second blue 320 x 240 clip,
 * TTaskControl converts it with a half-transparent PNG mark, and ffmpeg decodes the first three
 * output frames to raw RGB. The test then checks pixel by pixel that opaque parts of the mark come
 * out green and other pixels keep the source colour. It also checks that a mark placed wholly
 * outside the frame changes nothing.
 */
#include "media/PictureFile.h"
#include "tasks/TaskControl.h"
#include "tests/support/TempDir.h"
#include "tests/tasks/EngineFixture.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// Matches the s=320x240 given to the generated source.
constexpr int kWidth = 320, kHeight = 240;

// 128 x 64, opaque green on the left half and along the bottom 8 rows of the right half; the
// rest of the right half is fully transparent.
media::RgbaPicture halfTransparentMark() {
  media::RgbaPicture mark(128, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x) {
      std::uint8_t *p = mark.pixel(x, y);
      p[1] = 255;
      // Opaque in columns 0 to 63 and in rows 56 to 63; elsewhere alpha is 0.
      p[3] = x < 64 || y >= 56 ? 255 : 0;
    }
  return mark;
}

class WatermarkBurnTest : public ::testing::Test {
protected:
  TempDir dir;
  TTaskList list;
  TConverter converter;
  app::Settings settings;
  app::OutputList outputs;
  std::string source;

  void SetUp() override {
    settings.OutPath = dir.path().string() + "/";
    source = dir.file("blue.mp4");
    // A solid 0x2040A0 video with a sine audio track, encoded at crf 10 so the colour comes out
    // close to exact.
    ASSERT_EQ(test::runFfmpeg({"-f", "lavfi", "-i", "color=c=0x2040A0:s=320x240:r=25:d=1", "-f",
                               "lavfi", "-i", "sine=duration=1", "-c:v", "libx264", "-crf", "10",
                               "-shortest", source})
                  .exitCode,
              0);
  }

  // Converts the source with the mark at (x, y) and answers the first frames as RGB rows.
  std::string convertWithMark(int x, int y) {
    std::string markFile = dir.file("mark.png");
    std::string error;
    EXPECT_TRUE(media::SavePng(halfTransparentMark(), markFile, error)) << error;
    TTaskControl control(list, converter, settings, outputs);
    EXPECT_TRUE(converter.InitEngine());
    converter.Priority = std::uint8_t(TThreadPriority::Normal);
    auto task = std::make_unique<TTaskItem>();
    task->Source.FileName = source;
    task->VideoCodec = 3;
    task->VideoBitRate = 9;
    task->FrameRate = 3;
    task->Watermark = 1;
    task->WatermarkFile = markFile;
    task->WatermarkPicture = media::LoadPicture(markFile, error);
    task->WatermarkPos = {x, y};
    list.Append(std::move(task));
    control.StartConversion();
    // Waits up to 60 s for the conversion to stop being busy.
    EXPECT_TRUE(test::serveUntil([&] { return !control.Busy; }, 60s));
    EXPECT_EQ(outputs.count(), 1u);
    std::string raw = dir.file("frames.rgb");
    // The output is named after the source's stem with "_(new)" in OutPath, and its first three
    // frames are decoded as packed RGB.
    EXPECT_EQ(test::runFfmpeg({"-i", settings.OutPath + "blue_(new).mp4", "-frames:v", "3", "-f",
                               "rawvideo", "-pix_fmt", "rgb24", raw})
                  .exitCode,
              0);
    return test::readFile(raw);
  }
};

struct Rgb {
  int r, g, b;
};

Rgb pixelAt(const std::string &frames, int frame, int x, int y) {
  // Frames lie back to back in rows of kWidth pixels of 3 bytes each. Frame 1 at (2, 3) gives
  // (76800 + 960 + 2) × 3 = 233286.
  std::size_t at = (std::size_t(frame) * kWidth * kHeight + std::size_t(y) * kWidth + x) * 3;
  return {std::uint8_t(frames[at]), std::uint8_t(frames[at + 1]), std::uint8_t(frames[at + 2])};
}

// Where the mark at (5, 5) is opaque in the output frame.
bool opaqueAt(int x, int y) {
  // The mark at (5, 5) spans columns 5 to 132 and rows 5 to 68. Its opaque left half is columns 5
  // to 68, and its bottom strip is rows 61 to 68.
  bool inBox = x >= 5 && x <= 132 && y >= 5 && y <= 68;
  return inBox && (x <= 68 || y >= 61);
}

int luma(Rgb p) {
  // BT.601 luma weights in integer arithmetic. The source blue gives (9568 + 37568 + 18240) / 1000
  // = 65, and pure green gives 149.
  return (299 * p.r + 587 * p.g + 114 * p.b) / 1000;
}

bool isGreen(Rgb p) {
  return p.g > 200 && p.r < 50 && p.b < 50;
}
bool isSource(Rgb p) {
  return std::abs(p.r - 0x20) < 16 && std::abs(p.g - 0x40) < 16 && std::abs(p.b - 0xA0) < 16;
}

TEST_F(WatermarkBurnTest, DrawnAtItsPositionWithItsTransparency) {
  std::string frames = convertWithMark(5, 5);
  ASSERT_EQ(frames.size(), std::size_t(3) * kWidth * kHeight * 3);
  for (int frame = 0; frame < 3; ++frame)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Chroma is shared by 2 x 2 pixels: blocks across the mark's edges blend.
        bool opaque = opaqueAt(x, y);
        // Skips any pixel whose 2 x 2 block, from even to odd coordinates, has corners of
        // differing opacity. The block at (68, 10) mixes opaque column 68 with transparent column
        // 69, so its pixels are skipped.
        if (opaqueAt(x & ~1, y & ~1) != opaqueAt(x | 1, y | 1) ||
            opaqueAt(x & ~1, y | 1) != opaqueAt(x | 1, y & ~1) ||
            opaqueAt(x & ~1, y & ~1) != opaqueAt(x | 1, y & ~1))
          continue;
        Rgb p = pixelAt(frames, frame, x, y);
        ASSERT_TRUE(opaque ? isGreen(p) : isSource(p))
            << "frame " << frame << " at " << x << "," << y << ": " << p.r << " " << p.g << " "
            << p.b;
      }
  // On the edges themselves luma, which is not subsampled, shows the mark reaching exactly
  // columns 5 and 132 and rows 5 and 68.
  struct Edge {
    int insideX, insideY, outsideX, outsideY;
  } edges[] = {{5, 30, 4, 30}, {132, 66, 133, 66}, {30, 5, 30, 4}, {30, 68, 30, 69}};
  for (const Edge &e : edges) {
    EXPECT_GT(luma(pixelAt(frames, 0, e.insideX, e.insideY)), 120) << e.insideX << "," << e.insideY;
    EXPECT_LT(luma(pixelAt(frames, 0, e.outsideX, e.outsideY)), 90)
        << e.outsideX << "," << e.outsideY;
  }
}

TEST_F(WatermarkBurnTest, OutsideTheFrameNothingIsDrawn) {
  // (400, 250) lies beyond both 320 and 240, so every pixel of all three frames must match the
  // source.
  std::string frames = convertWithMark(400, 250);
  ASSERT_EQ(frames.size(), std::size_t(3) * kWidth * kHeight * 3);
  for (int frame = 0; frame < 3; ++frame)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_TRUE(isSource(pixelAt(frames, frame, x, y))) << x << "," << y;
}

} // namespace
} // namespace tarvo
