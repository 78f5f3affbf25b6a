/*
 * Tests PNG decoding and saving, the image list's splitting and drawing, and image storage's
 * formats. The pictures are made at run time by the ffmpeg tool from a 24 x 16 test pattern in a
 * temporary directory. Each case loads a file or its bytes and checks the colour type, size,
 * pixels or refusal.
 */
#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUIImageList.h"
#include "Controls/DDUI/DDUIImageStorage.h"
#include "PngFixtures.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using tarvo::test::TempDir;

namespace {

// A one-frame picture made by the ffmpeg tool in the given pixel format.
std::string MakePicture(const TempDir &dir, const std::string &name, const std::string &pixFmt) {
  const std::string path = dir.file(name);
  // The lavfi input with testsrc2 generates the pattern, and one frame is written. -pix_fmt sets
  // how the pixels are stored, which decides the colour type checked below.
  const auto result = tarvo::test::runFfmpeg(
      {"-f", "lavfi", "-i", "testsrc2=size=24x16", "-frames:v", "1", "-pix_fmt", pixFmt, path});
  // EXPECT is used because a gtest ASSERT cannot sit in a function that returns a value. A failed
  // run then also shows up as a load failure in the caller.
  EXPECT_EQ(result.exitCode, 0) << result.output;
  return path;
}

} // namespace

TEST(PngDecode, KeepsTheStoredColourType) {
  TempDir dir;
  const struct {
    const char *pixFmt;
    TPngColorType type;
  } cases[] = {{"gray", TPngColorType::ctGray},
               {"ya8", TPngColorType::ctGrayAlpha},
               {"rgb24", TPngColorType::ctRGB},
               {"rgba", TPngColorType::ctRGBAlpha},
               {"pal8", TPngColorType::ctPalette}};
  for (const auto &c : cases) {
    TPngImage png;
    ASSERT_TRUE(png.LoadFromFile(MakePicture(dir, std::string(c.pixFmt) + ".png", c.pixFmt)))
        << c.pixFmt;
    EXPECT_EQ(png.ColorType(), c.type) << c.pixFmt;
    EXPECT_EQ(png.Width(), 24);
    EXPECT_EQ(png.Height(), 16);
    // Only images without an alpha channel are checked here, and their missing alpha must read
    // back as 255.
    if (!png.HasAlpha()) {
      EXPECT_EQ(At(png, 5, 5)[3], 255) << "an image without alpha reads as opaque";
    }
  }
}

TEST(PngDecode, GreyImagesAreNotGrayedAndAlphaIsAddedByType) {
  TempDir dir;
  TPngImage grey;
  ASSERT_TRUE(grey.LoadFromFile(MakePicture(dir, "g.png", "gray")));
  const Rgba before = At(grey, 3, 3);
  // GrayPng leaves an already grey image's pixel unchanged.
  GrayPng(grey, 0);
  EXPECT_EQ(At(grey, 3, 3), before);
  // Adding alpha to a grey image gives grey with alpha, while a palette image becomes full RGBA.
  grey.AddAlpha();
  EXPECT_EQ(grey.ColorType(), TPngColorType::ctGrayAlpha);

  TPngImage palette;
  ASSERT_TRUE(palette.LoadFromFile(MakePicture(dir, "p.png", "pal8")));
  palette.AddAlpha();
  EXPECT_EQ(palette.ColorType(), TPngColorType::ctRGBAlpha);
}

TEST(PngDecode, DamagedDataIsRefusedAndSavedImagesReadBack) {
  TempDir dir;
  const std::string good = tarvo::test::readFile(MakePicture(dir, "c.png", "rgba"));
  TPngImage png;
  // Half a file is refused, and the failed load leaves the image empty.
  EXPECT_FALSE(png.LoadFromMemory(good.substr(0, good.size() / 2)));
  EXPECT_TRUE(png.Empty());
  EXPECT_FALSE(png.LoadFromMemory("not a picture"));
  EXPECT_FALSE(png.LoadFromFile(dir.file("missing.png")));

  // Each pixel gets distinct values from x * 80 and y * 90. Its alpha of 60 + x is partial, so the
  // round trip must keep it.
  const TPngImage made = MakePng(3, 2, [](int x, int y) {
    return Rgba{std::uint8_t(x * 80), std::uint8_t(y * 90), 7, std::uint8_t(60 + x)};
  });
  ASSERT_TRUE(made.SaveToFile(dir.file("made.png")));
  ASSERT_TRUE(png.LoadFromFile(dir.file("made.png")));
  // At (2, 1): red is 2 * 80 = 160, green 1 * 90 = 90, blue 7 and alpha 60 + 2 = 62.
  EXPECT_EQ(At(png, 2, 1), (Rgba{160, 90, 7, 62}));
}

TEST(PngDecode, DamagedBytesAnywhereNeverCrash) {
  TempDir dir;
  const std::string good = tarvo::test::readFile(MakePicture(dir, "m.png", "rgba"));
  int refused = 0;
  // Starting at 8 keeps the 8-byte PNG signature intact, so the damage lands in the chunks. Every
  // third byte is flipped by XOR with 0x5A.
  for (std::size_t i = 8; i < good.size(); i += 3) {
    std::string bad = good;
    bad[i] = char(bad[i] ^ 0x5A);
    TPngImage png;
    if (png.LoadFromMemory(bad)) {
      EXPECT_EQ(png.Width(), 24);
    } else {
      ++refused;
      EXPECT_TRUE(png.Empty());
    }
    // The result is ignored. The point is that a buffer cut off at any length is handled without a
    // crash.
    png.LoadFromMemory(good.substr(0, i)); // cut short at every point
  }
  EXPECT_GT(refused, 0) << "checksums catch damaged chunks";
}

TEST(ImageList, AddsPicturesAndStrips) {
  TDDUIImageList list;
  // With no item size set, the 48 x 16 picture becomes three items, and Add returns 2, the index
  // of the last one.
  EXPECT_EQ(list.Add(SolidRgba(48, 16, {1, 2, 3, 255})), 2);
  EXPECT_EQ(list.Count(), 3);
  // The second item is named PngImage1.
  EXPECT_EQ(list.Items[1].Name, "PngImage1");
  // A width of 20 does not split into whole items, so nothing is added and the count stays 3.
  EXPECT_EQ(list.Add(SolidRgba(20, 16, {1, 2, 3, 255})), -1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Add(SolidRgba(16, 16, {1, 2, 3, 255})), 3);
  // A 16 x 32 picture is a vertical strip of two items, indices 4 and 5.
  EXPECT_EQ(list.Add(MakePng(16, 32,
                             [](int, int y) {
                               return Rgba{std::uint8_t(y), 0, 0, 255};
                             })),
            5);
  // Red equals y, so reading 16 shows item 5 starts at row 16 of the strip.
  EXPECT_EQ(At(list.Items[5].Png, 0, 0)[0], 16); // second frame of the vertical strip
  // An empty picture is refused.
  EXPECT_EQ(list.Add(TPngImage()), -1);
}

// Skins for dense screens are rasterised frame by frame, each a whole number of pixels: at 1.25
// three 10 x 6 glyphs are 13 x 8 pixels each, 39 wide in all, which is no whole logical width.
TEST(ImageList, CutsADenseStripIntoWholePixelGlyphs) {
  static constexpr Rgba kGlyph[3] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}};
  TDDUIImageList list;
  list.ImgWidth = 10;
  list.ImgHeight = 6;
  // x / 13 gives each 13-pixel glyph its own colour.
  TPngImage strip = MakePng(39, 8, [](int x, int) { return kGlyph[x / 13]; });
  strip.SetScale(1.25);
  ASSERT_EQ(list.Add(strip), 2);
  for (int i = 0; i < 3; ++i) {
    // Checking the corners (0, 0) and (12, 7) shows each item holds exactly its own 13 x 8 block.
    EXPECT_EQ(list.Items[i].Png.Width(), 13);
    EXPECT_EQ(At(list.Items[i].Png, 0, 0), kGlyph[i]);
    EXPECT_EQ(At(list.Items[i].Png, 12, 7), kGlyph[i]);
  }
  // 40 columns do not split into 13-pixel glyphs (3 x 13 = 39), so the strip is refused.
  TPngImage uneven = SolidRgba(40, 8, {1, 2, 3, 255});
  uneven.SetScale(1.25);
  EXPECT_EQ(list.Add(uneven), -1) << "no whole number of glyphs";
}

TEST(ImageList, DrawsGreyWhenDisabledAndNothingPastTheEnd) {
  TDDUIImageList list;
  list.ImgWidth = list.ImgHeight = 2;
  list.Add(SolidRgba(2, 2, {255, 0, 0, 255}));
  TDduiSurface s(4, 2);
  s.Clear(0);
  // The last argument is the enabled flag: the same red item is drawn enabled at x 0 and disabled
  // at x 2.
  list.Draw(s, 0, 0, 0, true);
  list.Draw(s, 2, 0, 0, false);
  EXPECT_EQ(s.Pixel(0, 0), Argb(255, 255, 0, 0));
  // Drawn disabled, red 255 becomes grey 76 in every channel.
  EXPECT_EQ(s.Pixel(2, 0), Argb(255, 76, 76, 76));
  // Index 1 is past the only item, so nothing is drawn and (0, 0) stays red.
  list.Draw(s, 0, 0, 1, true);
  EXPECT_EQ(s.Pixel(0, 0), Argb(255, 255, 0, 0));
}

TEST(ImageStorage, FormatFollowsThePictureKind) {
  TempDir dir;
  TDDUIImageStorage storage;
  storage.Images.resize(2);
  TDDImageItem &item = storage.Images[0];
  // A fresh item has an unknown format and no width.
  EXPECT_EQ(item.Format(), TDDUIImageType::DuiUnknown);
  EXPECT_EQ(item.Width(), 0);
  // yuvj420p is a JPEG pixel format, and ffmpeg picks its output format from the .jpg extension.
  ASSERT_TRUE(item.LoadFromFile(MakePicture(dir, "a.jpg", "yuvj420p")));
  EXPECT_EQ(item.Format(), TDDUIImageType::DuiJPG);
  EXPECT_EQ(item.Width(), 24);
  ASSERT_TRUE(item.LoadFromFile(MakePicture(dir, "b.bmp", "bgr24")));
  EXPECT_EQ(item.Format(), TDDUIImageType::DuiBMP);
  ASSERT_TRUE(item.LoadFromFile(MakePicture(dir, "c.png", "rgba")));
  EXPECT_EQ(item.Format(), TDDUIImageType::DuiPNG);
  // The GIF loads, but the format stays the previous one, PNG.
  ASSERT_TRUE(item.LoadFromFile(MakePicture(dir, "d.gif", "pal8")));
  EXPECT_EQ(item.Format(), TDDUIImageType::DuiPNG) << "other kinds keep the previous format";
  // A failed SetPicture keeps the previous picture, which is still 16 high.
  EXPECT_FALSE(item.SetPicture("garbage"));
  EXPECT_EQ(item.Height(), 16);
  // Index 5 is past the two images and gives an empty picture.
  EXPECT_TRUE(storage.Picture(5).Empty());
}
