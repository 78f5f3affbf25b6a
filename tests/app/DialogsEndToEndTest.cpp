// A task set up through the output settings and watermark dialogs of the real main window,
// converted by the real engine; the output checked with ffprobe and a decoded frame.
#include "app/FrmConfigSet.h"
#include "app/FrmMain.h"
#include "app/FrmTask.h"
#include "app/FrmWater.h"
#include "core/MainThreadQueue.h"
#include "media/PictureFile.h"
#include "platform/Application.h"
#include "platform/EngineQueue.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/ServeWindow.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEnv.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(DialogsEndToEnd, PcAvi640x480MonoWithAWatermarkConvertsAsSet) {
  test::TempDir dir;
  // Points the configuration at the temporary folder, so the run reads and writes no real user
  // settings.
  test::ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config")};
  platform::attachEngineQueue();
  fs::create_directories(dir.file("out"));
  // A dark blue stereo source, so that the yellow mark stands out in the output.
  const std::string source = dir.file("blue clip.mp4");
  // Makes a 320x240 source with two audio channels, and -shortest ends both streams together. The
  // settings below turn it into 640x480 mono.
  ASSERT_EQ(test::runFfmpeg({"-f", "lavfi", "-i", "color=c=0x2040A0:s=320x240:r=25:d=1", "-f",
                             "lavfi", "-i", "sine=duration=1", "-ac", "2", "-c:v", "libx264",
                             "-crf", "10", "-c:a", "aac", "-shortest", source})
                .exitCode,
            0);
  media::RgbaPicture yellow(40, 20);
  // Each RGBA pixel is four bytes, so i steps by 4. Red, green and alpha are set to 255, and blue
  // is left as made; the output check later expects blue below 90.
  for (std::size_t i = 0; i < yellow.pixels.size(); i += 4)
    yellow.pixels[i] = yellow.pixels[i + 1] = yellow.pixels[i + 3] = 255;
  std::string error;
  const std::string mark = dir.file("mark.png");
  ASSERT_TRUE(media::SavePng(yellow, mark, error)) << error;

  AppState state;
  ASSERT_EQ(PrepareApplication(state, TARVO_APP_DIR "/tarvo", TARVO_APP_DIR "/", {}),
            StartResult::Ready);
  // The output folder needs its trailing slash. The result is expected at "<source
  // name>_(new).avi" inside it.
  state.Config.OutPath = dir.file("out") + "/";
  TFrmMain window(state, TARVO_APP_DIR "/skins");
  ASSERT_TRUE(window.Made()) << window.Error();
  window.Show();
  // The task starts as Mobile, so the dialog steps below have to change the device.
  window.AddFiles({source}, tasks::DeviceMobile);
  TFrmTask &page = *window.TaskPage();
  ASSERT_TRUE(serveWindowUntil([&] { return !page.Busy(); }));
  ASSERT_EQ(page.Tasks.Count(), 1);
  TTaskItem &task = page.Tasks.Task(0);

  // The dialog steps are posted before OpenSettings, which only returns once the dialog has
  // closed. The posted call runs while the dialog is open, and its OK click makes OpenSettings
  // return true.
  platform::postCall([&] {
    TFrmConfigSet *settings = page.SettingsDialog();
    ASSERT_NE(settings, nullptr);
    test::DialogDriver user(settings->Form());
    // PC must come before the format, because only the PC device enables the format list.
    user.Choose(settings->cboutdevice, tasks::DevicePC);
    user.Choose(settings->cboutformat, tasks::FormatAVI);
    // Entries 1 and 5 are checked later through ffprobe as codec mpeg4 and a size of 640x480.
    user.Choose(settings->cbVCode, 1); // Divx: MPEG-4 part 2
    user.Choose(settings->cbVsize, 5); // 640x480 VGA (4:3)
    user.Choose(settings->cbachannel, 1);
    user.Click(settings->btnok);
  });
  EXPECT_TRUE(page.OpenSettings(task));

  platform::postCall([&] {
    Tfrmwater *water = page.WaterDialog();
    ASSERT_NE(water, nullptr);
    test::DialogDriver user(water->Form());
    // Replacing ChoosePicture makes BtnAdd take the mark's path without asking for a file.
    water->ChoosePicture = [&] { return mark; };
    user.Click(water->BtnAdd);
    // Dragged from (5, 5) to (100, 50).
    platform::Window &w = water->Form().Window();
    // The two pointer points differ by (95, 45), the same distance the mark moves from (5, 5) to
    // (100, 50), as asserted below.
    const platform::Point from = water->imgshot->ToTopLayer({15, 15});
    const platform::Point to = water->imgshot->ToTopLayer({110, 60});
    platform::sendMouseMove(w, from);
    platform::sendMousePress(w, from);
    // Holding the left button during the move makes it a drag rather than a hover.
    platform::sendMouseMove(w, to, platform::modLeftButton);
    platform::sendMouseRelease(w, to);
    user.Click(water->BtnOk);
  });
  page.OpenWater(task);
  ASSERT_EQ(task.Watermark, 1);
  ASSERT_EQ(task.WatermarkPos.X, 100);
  ASSERT_EQ(task.WatermarkPos.Y, 50);

  // Starts the conversion. The wait ends when the finished task has left the list and the page is
  // no longer busy.
  page.Control->Action();
  ASSERT_TRUE(serveWindowUntil([&] { return page.Tasks.Count() == 0 && !page.Busy(); }));
  const std::string output = dir.file("out/blue clip_(new).avi");
  ASSERT_TRUE(fs::exists(output));
  EXPECT_EQ(test::probeEntry(output, "stream=codec_name", "v:0"), "mpeg4");
  EXPECT_EQ(test::probeEntry(output, "stream=width", "v:0"), "640");
  EXPECT_EQ(test::probeEntry(output, "stream=height", "v:0"), "480");
  EXPECT_EQ(test::probeEntry(output, "stream=channels", "a:0"), "1");

  const std::string raw = dir.file("frame.rgb");
  ASSERT_EQ(
      test::runFfmpeg({"-i", output, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", raw})
          .exitCode,
      0);
  const std::string frame = test::readFile(raw);
  // rgb24 uses three bytes per pixel, so one 640x480 frame is 921600 bytes.
  ASSERT_EQ(frame.size(), std::size_t(640 * 480 * 3));
  auto pixel = [&](int x, int y) {
    const std::size_t at = (std::size_t(y) * 640 + x) * 3;
    return std::array<int, 3>{std::uint8_t(frame[at]), std::uint8_t(frame[at + 1]),
                              std::uint8_t(frame[at + 2])};
  };
  // The 40x20 mark at (100, 50) covers x 100 to 139 and y 50 to 69, and these three points lie
  // inside it. The checks treat the mark's position as pixels of the 640x480 output.
  for (auto [x, y] : {std::pair{104, 54}, {120, 60}, {135, 66}}) {
    const auto p = pixel(x, y);
    EXPECT_TRUE(p[0] > 200 && p[1] > 200 && p[2] < 90)
        << "mark at " << x << "," << y << ": " << p[0] << " " << p[1] << " " << p[2];
  }
  // These points lie just left of, above and right of the mark, plus one far away, so they should
  // keep the blue of the source.
  for (auto [x, y] : {std::pair{94, 60}, {120, 44}, {146, 60}, {300, 300}}) {
    const auto p = pixel(x, y);
    EXPECT_TRUE(p[2] > 120 && p[0] < 90)
        << "source at " << x << "," << y << ": " << p[0] << " " << p[1] << " " << p[2];
  }
}

} // namespace
} // namespace tarvo::app
