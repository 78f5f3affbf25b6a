/*
 * Tests loading pictures from PNG and JPEG files, saving them as PNG, stretching them, and drawing
 * them with alpha over BGR video frames. Most input files are made with the ffmpeg command-line
 * tool, and the rest are written as raw bytes. The loader must reject anything that is not a
 * regular file of a plausible size, refuse oversized dimensions, and leave an error text in every
 * failure. Drawing is checked for channel order, alpha mixing, bottom-up frames and clipping at
 * every edge.
 */
#include "media/PictureDraw.h"
#include "media/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarvo::media {
namespace {

using test::TempDir;

// The standard 8-byte signature every PNG file begins with. It opens the sparse file below so that
// only its size can explain the refusal.
const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Fills every channel from the pixel position, giving distinct values. The left half is fully
// transparent and the right half's alpha is 128 + y, so a lossless round trip must keep partial
// alpha too.
RgbaPicture gradient(int w, int h) {
  RgbaPicture picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t *p = picture.pixel(x, y);
      p[0] = std::uint8_t(x * 7);
      p[1] = std::uint8_t(y * 13);
      p[2] = std::uint8_t(x + y);
      p[3] = std::uint8_t(x < w / 2 ? 0 : 128 + y);
    }
  return picture;
}

// The colour type sits at byte 25: 8 signature bytes, the 4-byte chunk length, the 4-byte chunk
// type, a 4-byte width, a 4-byte height, and 1 byte of bit depth.
TEST(PictureFile, PngRoundTripKeepsEveryPixelAndAlpha) {
  TempDir dir;
  RgbaPicture picture = gradient(37, 11);
  std::string error;
  ASSERT_TRUE(SavePng(picture, dir.file("p.png"), error)) << error;
  // Colour type 6 (RGBA) at byte 25 of the header chunk.
  std::string bytes = test::readFile(dir.file("p.png"));
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[25], 6);
  RgbaPicture loaded = LoadPicture(dir.file("p.png"), error);
  ASSERT_EQ(loaded.width, 37);
  ASSERT_EQ(loaded.height, 11);
  EXPECT_EQ(loaded.pixels, picture.pixels);
}

// JPEG is lossy, so the centre pixel of a pure red frame is only checked to be nearly red. Alpha
// is always opaque.
TEST(PictureFile, JpegFromTheFfmpegTool) {
  TempDir dir;
  std::string path = dir.file("red.jpg");
  ASSERT_EQ(
      test::runFfmpeg({"-f", "lavfi", "-i", "color=c=red:s=16x8", "-frames:v", "1", path}).exitCode,
      0);
  std::string error;
  RgbaPicture picture = LoadPicture(path, error);
  ASSERT_EQ(picture.width, 16) << error;
  ASSERT_EQ(picture.height, 8);
  const std::uint8_t *p = picture.pixel(8, 4);
  EXPECT_GT(p[0], 230);
  EXPECT_LT(p[1], 30);
  EXPECT_LT(p[2], 30);
  EXPECT_EQ(p[3], 255);
}

// 16-bit files without a gamma chunk hold the same encoded values as 8-bit ones: mid grey must
// stay mid grey, not be brightened as if it were linear light.
TEST(PictureFile, SixteenBitPngKeepsItsValues) {
  TempDir dir;
  for (const char *pixFmt : {"rgb48be", "rgba64be", "gray16be"}) {
    std::string path = dir.file(std::string(pixFmt) + ".png");
    ASSERT_EQ(test::runFfmpeg({"-f", "lavfi", "-i", "color=c=0x808080:s=8x4", "-frames:v", "1",
                               "-pix_fmt", pixFmt, path})
                  .exitCode,
              0);
    std::string error;
    RgbaPicture picture = LoadPicture(path, error);
    ASSERT_EQ(picture.width, 8) << pixFmt << ": " << error;
    const std::uint8_t *p = picture.pixel(4, 2);
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(p[c], 128, 2) << pixFmt;
    EXPECT_EQ(p[3], 255) << pixFmt;
  }
}

// A side over 16384 can only come from a damaged or hostile file: refused with its reason.
TEST(PictureFile, OverlongSidesAreRefused) {
  TempDir dir;
  const struct {
    const char *size;
    bool loads;
  } cases[] = {{"16384x2", true}, {"16386x2", false}, {"2x16386", false}};
  for (const auto &c : cases) {
    std::string path = dir.file(std::string(c.size) + ".png");
    ASSERT_EQ(test::runFfmpeg({"-f", "lavfi", "-i", std::string("color=c=white:s=") + c.size,
                               "-frames:v", "1", path})
                  .exitCode,
              0)
        << c.size;
    std::string error;
    RgbaPicture picture = LoadPicture(path, error);
    EXPECT_EQ(!picture.empty(), c.loads) << c.size << ": " << error;
    if (!c.loads) {
      EXPECT_EQ(error, "PNG picture too large") << c.size;
    }
  }
}

// Each bad input yields an empty picture and a non-empty error text. The truncated JPEG is only
// its 10-byte start.
TEST(PictureFile, BadFilesGiveAnErrorAndNoPicture) {
  TempDir dir;
  std::string png = EncodePng(gradient(20, 20));
  struct Case {
    const char *name;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"text", "hello, this is not a picture"},
               {"truncated png", png.substr(0, png.size() / 2)},
               {"truncated jpeg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)}};
  for (const Case &c : cases) {
    std::string error;
    RgbaPicture picture = LoadPicture(dir.write(c.name, c.bytes), error);
    EXPECT_TRUE(picture.empty()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  std::string error;
  EXPECT_TRUE(LoadPicture(dir.file("missing.png"), error).empty());
  // For a file that does not exist, the error names the file's path.
  EXPECT_NE(error.find("missing.png"), std::string::npos);
}

// What is not a regular file of a picture's size is refused unread, with the reason: a device
// or a pipe would never end, a folder cannot be read.
TEST(PictureFile, OnlyRegularFilesOfASaneSizeAreRead) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder.png"));
  // A named pipe. Opening it for reading would block with no writer, so the loader must refuse it
  // before opening it.
  ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
  {
    std::ofstream huge(dir.file("huge.png"), std::ios::binary);
    huge.write(reinterpret_cast<const char *>(kPngSignature), 8);
  }
  std::filesystem::resize_file(dir.file("huge.png"), 1LL << 33); // sparse: takes no space
  const struct {
    std::string path, reason;
  } cases[] = {
      {"/dev/zero", "Not a picture file: /dev/zero is a device"},
      {dir.file("folder.png"), "Not a picture file: " + dir.file("folder.png") + " is a folder"},
      {dir.file("pipe.png"), "Not a picture file: " + dir.file("pipe.png") + " is a pipe"},
      {dir.file("huge.png"),
       "Too large for a picture file: " + dir.file("huge.png") + " (8192 MB)"}};
  for (const auto &c : cases) {
    std::string error;
    EXPECT_TRUE(LoadPicture(c.path, error).empty()) << c.path;
    EXPECT_EQ(error, c.reason);
  }
}

// Stretching 4x2 down to 2x1 averages each pair of columns: the two black columns give 0 and the
// two 200 columns give 200. Stretching up to 120x68 must reach the far corners, keeping the source
// edge values and full alpha.
TEST(Picture, StretchAveragesAndFillsTheWholeTarget) {
  RgbaPicture source(4, 2);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) {
      std::uint8_t v = x < 2 ? 0 : 200;
      std::uint8_t *p = source.pixel(x, y);
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  RgbaPicture half = StretchPicture(source, 2, 1);
  EXPECT_EQ(half.pixel(0, 0)[0], 0);
  EXPECT_EQ(half.pixel(1, 0)[0], 200);
  RgbaPicture wide = StretchPicture(source, 120, 68);
  ASSERT_EQ(wide.width, 120);
  ASSERT_EQ(wide.height, 68);
  EXPECT_EQ(wide.pixel(0, 67)[0], 0);
  EXPECT_EQ(wide.pixel(119, 0)[0], 200);
  EXPECT_EQ(wide.pixel(119, 67)[3], 255);
}

// A 3-byte-per-pixel frame with every byte set to 10. view() passes a row stride of width * 3,
// with rows stored top-down.
struct Frame {
  int width, height;
  std::vector<std::uint8_t> bytes;
  Frame(int w, int h) : width(w), height(h), bytes(std::size_t(w) * h * 3, 10) {}
  BgrView view() { return {bytes.data(), width * 3, width, height, 3}; }
  const std::uint8_t *at(int x, int y) const { return &bytes[(std::size_t(y) * width + x) * 3]; }
};

// The mark is RGBA while the frame is BGR, so a drawn pixel reads back as 5, 100, 250. Only the
// opaque 4x4 left half covers x 3..6 and y 2..5. The transparent half leaves the value 10.
TEST(PictureDraw, OpaqueHalfDrawnTransparentHalfLeftAlone) {
  RgbaPicture mark(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      std::uint8_t *p = mark.pixel(x, y);
      p[0] = 250, p[1] = 100, p[2] = 5;
      p[3] = x < 4 ? 255 : 0;
    }
  Frame frame(20, 10);
  DrawPicture(frame.view(), mark, 3, 2);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      bool covered = x >= 3 && x < 7 && y >= 2 && y < 6;
      const std::uint8_t *p = frame.at(x, y);
      if (covered)
        EXPECT_TRUE(p[0] == 5 && p[1] == 100 && p[2] == 250) << x << "," << y;
      else
        EXPECT_TRUE(p[0] == 10 && p[1] == 10 && p[2] == 10) << x << "," << y;
    }
}

TEST(PictureDraw, HalfAlphaMixesAndBottomUpViewsWork) {
  RgbaPicture mark(1, 1);
  std::uint8_t *m = mark.pixel(0, 0);
  m[0] = m[1] = m[2] = 210;
  m[3] = 128;
  Frame frame(2, 2);
  // Bottom-up: the top row is the last one in memory.
  BgrView upsideDown{frame.bytes.data() + 6 * 1, -6, 2, 2, 3};
  DrawPicture(upsideDown, mark, 0, 0);
  // 210 at alpha 128 over 10 mixes with rounding: (26880 + 1270 + 127) / 255 = 110.
  EXPECT_EQ(frame.at(0, 1)[0], (210 * 128 + 10 * 127 + 127) / 255);
  EXPECT_EQ(frame.at(0, 0)[0], 10);
}

TEST(PictureDraw, ClippedOrOutsideTheFrame) {
  RgbaPicture mark(128, 64);
  for (std::size_t i = 0; i < mark.pixels.size(); ++i)
    mark.pixels[i] = 255;
  Frame frame(320, 240);
  std::vector<std::uint8_t> before = frame.bytes;
  DrawPicture(frame.view(), mark, 400, 250);
  DrawPicture(frame.view(), mark, -128, 0);
  // Offsets near the int limits must not overflow into a visible position; all three draws leave
  // the frame untouched.
  DrawPicture(frame.view(), mark, 2147483600, -2147483600);
  EXPECT_EQ(frame.bytes, before);
  // At (300, 230) only a 20x10 corner of the mark fits. The last pixel turns white, while pixels
  // just left of it and just above it keep 10.
  DrawPicture(frame.view(), mark, 300, 230);
  EXPECT_EQ(frame.at(319, 239)[0], 255);
  EXPECT_EQ(frame.at(299, 239)[0], 10);
  EXPECT_EQ(frame.at(319, 229)[0], 10);
}

} // namespace
} // namespace tarvo::media
