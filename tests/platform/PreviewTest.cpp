// The preview program: its snapshot without a display, and its window on a real X server.
#include "core/PngImage.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

using tarvo::ddui::TPngImage;
using tarvo::test::TempDir;

namespace {

using Rgb = std::array<int, 3>;

Rgb At(const TPngImage &png, int x, int y) {
  const std::uint8_t *p = png.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

int Alpha(const TPngImage &png, int x, int y) {
  return png.Pixel(x, y)[3];
}

int Brightness(const Rgb &c) {
  return c[0] + c[1] + c[2];
}

// Pixels of the rectangle that are near white: text and glyphs on the blue caption bar.
int WhitePixels(const TPngImage &png, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const Rgb c = At(png, x, y);
      n += c[0] > 220 && c[1] > 220 && c[2] > 220;
    }
  return n;
}

bool IsRed(const Rgb &c) {
  return c[0] > 180 && c[1] < 110 && c[2] < 110;
}
bool IsBlue(const Rgb &c) {
  return c[2] > c[0] + 60;
}

// The preview's snapshot, taken at a screen density (QT_SCALE_FACTOR) when one is given.
TPngImage Snapshot(const TempDir &dir, const std::vector<std::string> &args,
                   const std::string &scale = "") {
  std::vector<std::string> argv{TARVO_PREVIEW};
  if (!scale.empty())
    argv.insert(argv.begin(), {"/usr/bin/env", "QT_SCALE_FACTOR=" + scale});
  argv.insert(argv.end(), args.begin(), args.end());
  argv.insert(argv.end(), {"--snapshot", dir.file("shot.png")});
  const auto result = tarvo::test::runProcess(argv);
  EXPECT_EQ(result.exitCode, 0) << result.output;
  TPngImage png;
  EXPECT_TRUE(png.LoadFromFile(dir.file("shot.png")));
  return png;
}

} // namespace

TEST(PreviewSnapshot, MainWindowFaceWithoutADisplay) {
  TempDir dir;
  const TPngImage normal = Snapshot(dir, {});
  ASSERT_EQ(normal.Width(), 880);
  ASSERT_EQ(normal.Height(), 561);
  EXPECT_EQ(Alpha(normal, 0, 0), 0);       // corner cut
  EXPECT_GT(Alpha(normal, 4, 300), 0);     // the shadow band is translucent,
  EXPECT_LT(Alpha(normal, 4, 300), 255);   // not empty and not opaque
  EXPECT_EQ(Alpha(normal, 400, 300), 255); // the face is opaque
  EXPECT_GT(WhitePixels(normal, 30, 10, 200, 32), 40) << "title text";
  EXPECT_TRUE(IsBlue(At(normal, 837, 9))); // close button, normal frame
  const TPngImage hovered = Snapshot(dir, {"--hover", "BtnClose"});
  EXPECT_TRUE(IsRed(At(hovered, 837, 9))); // close button, over frame
  EXPECT_EQ(At(hovered, 400, 300), At(normal, 400, 300));
}

// A snapshot at density 2 against the density-1 one doubled pixel for pixel: the same picture,
// but with edges (text, glyphs, curves) that a doubled copy cannot have.
void ExpectSharperThanUpscaled(const TPngImage &plain, const TPngImage &dense) {
  ASSERT_EQ(dense.Width(), 2 * plain.Width());
  ASSERT_EQ(dense.Height(), 2 * plain.Height());
  long differing = 0, blocks = 0, mixedBlocks = 0;
  for (int y = 0; y + 1 < dense.Height(); y += 2)
    for (int x = 0; x + 1 < dense.Width(); x += 2) {
      ++blocks;
      const Rgb p = At(dense, x, y);
      mixedBlocks +=
          p != At(dense, x + 1, y) || p != At(dense, x, y + 1) || p != At(dense, x + 1, y + 1);
      const Rgb q = At(plain, x / 2, y / 2);
      differing += std::abs(Brightness(p) - Brightness(q)) > 3 * 40;
    }
  // Doubling the plain snapshot gives no mixed block at all.
  EXPECT_GT(mixedBlocks, 2000);
  // Same layout: only edge pixels differ much from the plain picture.
  EXPECT_LT(differing, blocks / 20);
}

TEST(PreviewSnapshot, DenseScreenDrawsAtDeviceResolution) {
  TempDir dir;
  const TPngImage plain = Snapshot(dir, {});
  const TPngImage dense = Snapshot(dir, {}, "2");
  ExpectSharperThanUpscaled(plain, dense);
  const TPngImage fractional = Snapshot(dir, {}, "1.25");
  EXPECT_EQ(fractional.Width(), 1100);
  EXPECT_EQ(fractional.Height(), 701);
  EXPECT_TRUE(IsBlue(At(fractional, 837 * 5 / 4, 9 * 5 / 4))); // close button where it belongs
}

TEST(PreviewGallery, DenseSnapshotIsTwiceTheSizeWithDetailAnUpscaledCopyLacks) {
  TempDir dir;
  const TPngImage plain = Snapshot(dir, {"--gallery"});
  const TPngImage dense = Snapshot(dir, {"--gallery"}, "2");
  ASSERT_GE(plain.Width(), 1000);
  ExpectSharperThanUpscaled(plain, dense);
}

TEST(PreviewSnapshot, DialogHasOnlyTheCloseButton) {
  TempDir dir;
  const TPngImage dialog = Snapshot(dir, {"--window", "dialog", "--hover", "BtnClose"});
  ASSERT_EQ(dialog.Width(), 400);
  // The close button ends at 400 - 8 - 4 = 388 and is 41 wide.
  EXPECT_TRUE(IsRed(At(dialog, 349, 10)));
  EXPECT_FALSE(IsRed(At(dialog, 346, 10)));
  EXPECT_EQ(WhitePixels(dialog, 250, 10, 340, 34), 0) << "no other caption buttons";
}

TEST(PreviewOnX11, ShowsShadowSkinTitleAndHoveredButton) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run") || !std::filesystem::exists("/usr/bin/import"))
    GTEST_SKIP() << "xvfb-run or import is not installed";
  TempDir dir;
  // The window opens at (40, 40); its close button spans screen x 873..913, y 46..72.
  auto shoot = [&](const std::string &name, const std::string &pointer) {
    const std::string ready = dir.file(name + ".ready");
    // Waits for the preview to say its window is up (at most 30 s), then takes the shot.
    const std::string script = "QT_QPA_PLATFORM=xcb '" + std::string(TARVO_PREVIEW) +
                               "' --backdrop d0d8e0 --pointer " + pointer + " --ready '" + ready +
                               "' --quit-after 60000 & " + "for i in $(seq 300); do [ -f '" +
                               ready + "' ] && break; sleep 0.1; done; " + "import -window root '" +
                               dir.file(name) + "'; kill $! 2>/dev/null; wait";
    const auto result = tarvo::test::runProcess(
        {"xvfb-run", "-a", "-s", "-screen 0 1024x700x24", "sh", "-c", script});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    TPngImage png;
    EXPECT_TRUE(png.LoadFromFile(dir.file(name))) << result.output;
    return png;
  };
  const TPngImage hover = shoot("hover.png", "893,59");
  const TPngImage away = shoot("away.png", "600,660");
  ASSERT_EQ(hover.Width(), 1024);
  ASSERT_EQ(away.Width(), 1024);

  const Rgb backdrop{208, 216, 224};
  EXPECT_EQ(At(away, 20, 300), backdrop);
  // The band (screen x 40..45) belongs to the window: not backdrop, darker than the face.
  const Rgb band = At(away, 45, 300);
  EXPECT_NE(band, backdrop);
  EXPECT_LT(Brightness(band), Brightness(At(away, 440, 340)));
  // The skin: light face, blue caption bar, the title in white.
  EXPECT_EQ(At(away, 440, 340), (Rgb{247, 249, 252}));
  EXPECT_TRUE(IsBlue(At(away, 440, 100)));
  EXPECT_GT(WhitePixels(away, 70, 50, 240, 72), 40);
  // Caption buttons: glyphs drawn; the close button turns red under the pointer.
  EXPECT_GT(WhitePixels(away, 780, 46, 913, 72), 40);
  EXPECT_TRUE(IsBlue(At(away, 877, 50)));
  EXPECT_TRUE(IsRed(At(hover, 877, 50)));
  EXPECT_TRUE(IsBlue(At(hover, 845, 50))) << "only the hovered button changes";
}
