// The watermark dialog on a real offscreen window: pictures chosen from files made here, dragged
// with the pointer.
#include "app/FrmMain.h"
#include "app/FrmWater.h"
#include "media/PictureFile.h"
#include "tests/app/DialogDriver.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

using namespace ddui;

// One message box the dialog asked for, kept as the four values it passed, so a test can check the
// message instead of seeing a box.
struct Box {
  std::string text, caption;
  int kind, icon;
};

// Every pixel gets alpha 255, so a picture made here is fully opaque wherever it is drawn.
media::RgbaPicture Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  media::RgbaPicture picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t *p = picture.pixel(x, y);
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  return picture;
}

// A 24-bit bottom-up BMP of one colour, for the desktop's decoder.
std::string Bmp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // BMP rows are padded to a multiple of 4 bytes: for w = 20, 60 bytes stays 60; for w = 2, 6
  // bytes rounds up to 8.
  const int row = (w * 3 + 3) / 4 * 4;
  // 54 bytes of headers (14 for the file, 40 for the info block) come before the pixels, so a
  // 20x10 picture is 54 + 600 = 654 bytes.
  const std::uint32_t size = 54 + std::uint32_t(row * h);
  std::string bytes(size, '\0');
  // Writes v little-endian into n bytes starting at offset at.
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      bytes[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B', bytes[1] = 'M';
  // Total size, offset of the pixels, info header size, width and height; a positive height makes
  // the rows bottom-up.
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, w, 4), put(22, h, 4);
  // One plane, 24 bits per pixel.
  put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Every pixel has the same colour, so the bottom-up row order does not change the result.
      const std::size_t at = 54 + std::size_t(y * row + x * 3);
      // BMP pixels are stored blue, green, red.
      bytes[at] = char(b), bytes[at + 1] = char(g), bytes[at + 2] = char(r);
    }
  return bytes;
}

// Each test gets a fresh temporary folder, task and dialog shown offscreen, and records every box
// the dialog raises instead of showing it.
struct WaterFixture : ::testing::Test {
  test::TempDir dir;
  TTaskItem task;
  std::vector<Box> boxes;
  std::unique_ptr<Tfrmwater> dialog;
  std::unique_ptr<test::DialogDriver> user;
  // The path the dialog's picture chooser returns next; Add sets it before clicking.
  std::string chosen;

  void SetUp() override {
    // The preview checks below compare against this frame colour, 0x2040C0, to tell the background
    // from a drawn watermark.
    task.Frame = Solid(640, 480, 0x20, 0x40, 0xC0);
    dialog = std::make_unique<Tfrmwater>(
        TARVO_APP_DIR "/skins", nullptr,
        [this](const std::string &text, const std::string &caption, int kind, int icon) {
          // Every box is answered Ok at once, so no real modal box stops the test.
          boxes.push_back({text, caption, kind, icon});
          return kIdOk;
        });
    // Replaces the file chooser, so BtnAdd reads chosen instead of opening a chooser.
    dialog->ChoosePicture = [this] { return chosen; };
    // The dialog writes its results into this task, as the later checks on task's fields show.
    dialog->Load(task);
    dialog->Form().Show();
    user = std::make_unique<test::DialogDriver>(dialog->Form());
  }
  std::string Png(const std::string &name, int w, int h) {
    std::string path = dir.file(name), error;
    // EXPECT rather than ASSERT, so a failed save is reported but the path is still returned.
    EXPECT_TRUE(media::SavePng(Solid(w, h, 255, 255, 0), path, error)) << error;
    return path;
  }
  void Add(const std::string &path) {
    chosen = path;
    user->Click(dialog->BtnAdd);
  }
  // The preview's pixel at a point of the preview, as 0xRRGGBB.
  std::uint32_t PreviewPixel(int x, int y) {
    // Turns a point of the preview into a point on the form's surface; the mask drops the top
    // byte, leaving 0xRRGGBB.
    const TPoint p = dialog->imgshot->ToTopLayer({x, y});
    return dialog->Form().Surface().Pixel(p.x, p.y) & 0xFFFFFF;
  }
  platform::Point PreviewPoint(int x, int y) { return dialog->imgshot->ToTopLayer({x, y}); }
};

TEST_F(WaterFixture, TakesAPictureUpTo128By64AndRefusesALargerOneWithTheMessage) {
  struct Case {
    int w, h;
    bool accepted;
  } cases[] = {{128, 64, true}, {129, 64, false}, {128, 65, false}, {2, 2, true}};
  for (const Case &c : cases) {
    boxes.clear();
    Add(Png("mark" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png", c.w, c.h));
    EXPECT_EQ(dialog->Accepted(), c.accepted) << c.w << "x" << c.h;
    // The chosen path is written into the task whether or not the picture is accepted.
    EXPECT_EQ(task.WatermarkFile, chosen);
    if (c.accepted) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(PreviewPixel(5, 5), 0xFFFF00u) << "drawn at (5, 5)";
      // The frame lies two pixels up and left of the picture's corner, on the frame's own colour
      // rather than the background's.
      EXPECT_EQ(PreviewPixel(3, 3), 0x0000FFu) << "the blue frame around it";
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, "Watermark pic maximum pixels supported: 128*64.");
      EXPECT_EQ(boxes[0].caption, "Information");
      EXPECT_EQ(boxes[0].kind, kMbOk);
      EXPECT_EQ(boxes[0].icon, kIconInformation);
      // A refused picture leaves the background colour where the picture would have been.
      EXPECT_EQ(PreviewPixel(5, 5), 0x2040C0u) << "only the frame, no picture";
    }
  }
}

TEST_F(WaterFixture, ReadsOtherPictureKindsAndReportsAFileItCannotRead) {
  // Nothing clears boxes before the check at 126, so that check also shows the BMP raised no box.
  Add(dir.write("mark.bmp", Bmp(20, 10, 255, 255, 0)));
  EXPECT_TRUE(dialog->Accepted());
  EXPECT_EQ(task.WatermarkPicture.width, 20);
  // A 20x10 picture drawn from (5, 5) covers columns 5 to 24 and rows 5 to 14, so (23, 13) is
  // inside it.
  EXPECT_EQ(PreviewPixel(23, 13), 0xFFFF00u);
  EXPECT_EQ(PreviewPixel(24, 14), 0x0000FFu)
      << "the frame's right and bottom edges lie on its last pixels";
  // A file whose content cannot be decoded as a picture.
  Add(dir.write("broken.png", "\x89PNG\r\n\x1a\nnot really"));
  EXPECT_FALSE(dialog->Accepted());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].icon, kIconError);
  // A refused file still replaces WatermarkFile with the path just chosen.
  EXPECT_EQ(task.WatermarkFile, dir.file("broken.png")) << "the path just chosen stays";
}

TEST_F(WaterFixture, DraggingFullyToTheTopLeftStopsAtColumnZeroAndRowOne) {
  Add(Png("mark.png", 40, 20));
  // The 40x20 picture starts at (5, 5), so (25, 15) is over it and a press there starts a drag.
  const platform::Point grab = PreviewPoint(25, 15);
  platform::sendMouseMove(dialog->Form().Window(), grab);
  platform::sendMousePress(dialog->Form().Window(), grab);
  EXPECT_EQ(dialog->Form().CurrentCursor(), platform::CursorShape::SizeAll);
  platform::sendMouseMove(dialog->Form().Window(), PreviewPoint(45, 75), platform::modLeftButton);
  // The picture moves by the pointer's offset: (45, 75) - (25, 15) = (20, 60), added to (5, 5)
  // gives (25, 65).
  EXPECT_EQ(dialog->Position(), (TPoint{25, 65}));
  platform::sendMouseMove(dialog->Form().Window(), PreviewPoint(-200, -200),
                          platform::modLeftButton);
  EXPECT_EQ(dialog->Position(), (TPoint{0, 1})) << "past the corner, the picture stops at it";
  platform::sendMouseMove(dialog->Form().Window(), PreviewPoint(700, 500), platform::modLeftButton);
  // The preview is 460x300, so the furthest position of a 40x20 picture is (460 - 40, 300 - 20) =
  // (420, 280).
  EXPECT_EQ(dialog->Position(), (TPoint{420, 280})) << "and at the far corner";
  platform::sendMouseMove(dialog->Form().Window(), PreviewPoint(-300, -300),
                          platform::modLeftButton);
  // Released well past the corner, the picture still ends at (0, 1).
  platform::sendMouseRelease(dialog->Form().Window(), PreviewPoint(-300, -300));
  EXPECT_EQ(PreviewPixel(0, 1), 0xFFFF00u);
  // Ok sets Watermark to 1, copies the position into WatermarkPos and hides the dialog.
  user->Click(dialog->BtnOk);
  EXPECT_EQ(task.Watermark, 1);
  EXPECT_EQ(task.WatermarkPos.X, 0);
  EXPECT_EQ(task.WatermarkPos.Y, 1);
  EXPECT_FALSE(dialog->Form().Window().isVisible());
}

// The position is not scaled to the output: placed beyond a small output picture, Ok warns that
// the mark will not be seen and still keeps it; placed on the picture, Ok says nothing.
TEST_F(WaterFixture, OkWarnsOfAMarkPlacedEntirelyOutsideTheOutputPicture) {
  // The output is smaller than the preview, and positions are kept unscaled, so a mark can lie
  // outside the picture.
  task.SrcWidth = 160;
  task.SrcHeight = 120;
  struct Case {
    int dragTo;
    bool warned;
  } cases[] = {{100, false}, {300, true}};
  for (const Case &c : cases) {
    boxes.clear();
    // The previous case's Ok hid the dialog, so it is shown again before the next case.
    dialog->Form().Show();
    Add(Png("mark.png", 40, 20));
    // Grabs 20 pixels right of the picture's current left edge, wherever the previous case left
    // it, so the drag to dragTo + 20 puts the left edge at exactly dragTo.
    const platform::Point grab = PreviewPoint(dialog->Position().x + 20, 15);
    platform::sendMouseMove(dialog->Form().Window(), grab);
    platform::sendMousePress(dialog->Form().Window(), grab);
    platform::sendMouseMove(dialog->Form().Window(), PreviewPoint(c.dragTo + 20, 15),
                            platform::modLeftButton);
    platform::sendMouseRelease(dialog->Form().Window(), PreviewPoint(c.dragTo + 20, 15));
    user->Click(dialog->BtnOk);
    EXPECT_EQ(task.Watermark, 1);
    EXPECT_EQ(task.WatermarkPos.X, c.dragTo);
    // ASSERT, so boxes[0] is never read when the count is wrong.
    ASSERT_EQ(boxes.size(), c.warned ? 1u : 0u) << c.dragTo;
    if (c.warned) {
      EXPECT_EQ(boxes[0].text, "The watermark lies outside the output picture and will not be "
                               "seen (position 300,5, picture 160x120)");
      EXPECT_EQ(boxes[0].caption, "Warning");
      EXPECT_EQ(boxes[0].icon, kIconWarning);
    }
  }
}

TEST_F(WaterFixture, AMoveWithoutAPressOnThePictureOnlySetsTheCursor) {
  Add(Png("mark.png", 40, 20));
  // (200, 200) lies outside the 40x20 picture at (5, 5), so the cursor stays an arrow.
  platform::sendMouseMove(dialog->Form().Window(), PreviewPoint(200, 200));
  EXPECT_EQ(dialog->Form().CurrentCursor(), platform::CursorShape::Arrow);
  platform::sendMousePress(dialog->Form().Window(), PreviewPoint(200, 200));
  platform::sendMouseMove(dialog->Form().Window(), PreviewPoint(250, 250), platform::modLeftButton);
  platform::sendMouseRelease(dialog->Form().Window(), PreviewPoint(250, 250));
  // A press away from the picture starts no drag, so the later move leaves it at (5, 5).
  EXPECT_EQ(dialog->Position(), (TPoint{5, 5}));
}

TEST_F(WaterFixture, DeleteClearsThePictureAndOkThenKeepsTheTaskWithoutAMark) {
  Add(Png("mark.png", 40, 20));
  user->Click(dialog->btndel);
  EXPECT_TRUE(task.WatermarkFile.empty());
  EXPECT_TRUE(task.WatermarkPicture.empty());
  // With no picture, the image rectangle is all -1.
  EXPECT_EQ(dialog->ImageRect(), (TRect{-1, -1, -1, -1}));
  EXPECT_EQ(PreviewPixel(5, 5), 0x2040C0u);
  user->Click(dialog->BtnOk);
  EXPECT_EQ(task.Watermark, 0);
}

// Delete is offered only while there is a picture to delete: one shown in the preview, or the
// watermark the task already carries (which the dialog does not show).
TEST_F(WaterFixture, DeleteIsEnabledOnlyWhileThereIsAPictureToDelete) {
  EXPECT_FALSE(dialog->btndel->Enabled()) << "nothing added yet";
  // Set after Load while Delete is disabled; the click below must not clear it.
  task.WatermarkFile = "kept.png";
  user->Click(dialog->btndel);
  EXPECT_EQ(task.WatermarkFile, "kept.png") << "a click on the disabled button does nothing";
  Add(Png("mark.png", 40, 20));
  EXPECT_TRUE(dialog->btndel->Enabled());
  user->Click(dialog->btndel);
  EXPECT_FALSE(dialog->btndel->Enabled()) << "deleted";
  // 200 pixels is wider than the 128-pixel limit, so the picture is refused.
  Add(Png("large.png", 200, 20));
  EXPECT_FALSE(dialog->btndel->Enabled()) << "a refused picture is not shown";

  // A task that already carries a watermark: Load enables Delete for it without drawing it in the
  // preview.
  TTaskItem marked;
  marked.Frame = task.Frame;
  marked.Watermark = 1;
  marked.WatermarkFile = chosen;
  marked.WatermarkPicture = Solid(40, 20, 255, 255, 0);
  dialog->Load(marked);
  EXPECT_TRUE(dialog->btndel->Enabled()) << "the task's own watermark can be removed";
  EXPECT_EQ(PreviewPixel(5, 5), 0x2040C0u) << "though it is not shown";
  user->Click(dialog->btndel);
  EXPECT_TRUE(marked.WatermarkPicture.empty());
  EXPECT_FALSE(dialog->btndel->Enabled());
}

// The frame is scaled up to the preview smoothly: a sharp edge in the frame becomes a short run
// of greys, where a blocky copy would jump from black to white.
TEST_F(WaterFixture, TheFrameIsShownSmoothlyScaled) {
  TTaskItem edged;
  // Left half black, right half white: the only edge is in the middle of the frame.
  edged.Frame = media::RgbaPicture(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      std::uint8_t *p = edged.Frame.pixel(x, y);
      p[0] = p[1] = p[2] = x < 160 ? 0 : 255, p[3] = 255;
    }
  dialog->Load(edged);
  // Redraws so the surface holds the newly loaded frame before its pixels are read.
  dialog->Form().RedrawAll();
  int greys = 0;
  std::uint32_t previous = 0;
  for (int x = 0; x < 460; ++x) {
    const std::uint32_t p = PreviewPixel(x, 150);
    // Red equal to blue is taken as grey; every pixel must pass.
    ASSERT_EQ(p >> 16, p & 0xFF) << "grey at " << x;
    // Values may only rise along the row, from black to white.
    ASSERT_GE(p & 0xFF, previous) << "rising steadily at " << x;
    previous = p & 0xFF;
    // Counts the pixels strictly between black and white.
    greys += previous > 0 && previous < 255;
  }
  // The 320-pixel frame is scaled to 460 preview pixels, about 1.44 times; at least one grey shows
  // smoothing and at most three keeps the ramp short.
  EXPECT_GE(greys, 1);
  EXPECT_LE(greys, 3);
  EXPECT_EQ(PreviewPixel(0, 0), 0x000000u);
  EXPECT_EQ(PreviewPixel(459, 299), 0xFFFFFFu);
}

TEST_F(WaterFixture, CancelKeepsTheMarkSwitchAndPositionButNotThePicturesFile) {
  task.Watermark = 0;
  Add(Png("mark.png", 40, 20));
  // Add had already written the file into the task; Cancel does not undo it and does not set
  // Watermark.
  user->Click(dialog->btncancel);
  EXPECT_EQ(task.Watermark, 0);
  EXPECT_EQ(task.WatermarkPos.X, 0);
  EXPECT_EQ(task.WatermarkFile, chosen) << "Add already wrote the file";
  EXPECT_FALSE(dialog->Form().Window().isVisible());
}

} // namespace
} // namespace tarvo::app
