// The main window on Qt's offscreen platform, over the real engine and media made at test time.
#include "app/HandOver.h"
#include "app/TaskRestore.h"
#include "media/PictureFile.h"
#include "tests/app/MainWindowFixture.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(HomeLayout, CentresThePicturesOnThePage) {
  // At the design size the three 200-pixel-wide pictures sit 230 apart, so together they span
  // 2*230+200 = 660. Centring gives x = (866-660)/2 = 103, and the second name sits at 103+230 =
  // 333.
  THomeLayout layout = HomeLayout(866, 460);
  EXPECT_EQ(layout.Pictures.x, 103);
  EXPECT_EQ(layout.Pictures.y, 85);
  EXPECT_EQ(layout.Hint.x, 103);
  EXPECT_EQ(layout.Hint.y, 26);
  EXPECT_EQ(layout.Names[1].x, 333);
  EXPECT_EQ(layout.Names[2].y, 241);
}

// A page smaller than designed closes up the gaps between the pictures and keeps the hint
// below the header: everything inside the page, nothing over anything.
TEST(HomeLayout, ASmallPageClosesUpAndKeepsEveryPartOnIt) {
  const struct {
    int width, height, step;
  } cases[] = {{866, 460, kDeviceStep}, {838, 402, kDeviceStep}, {638, 299, 219}, {626, 271, 213}};
  for (const auto &c : cases) {
    const THomeLayout layout = HomeLayout(c.width, c.height);
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(layout.Step, c.step) << size;
    EXPECT_GE(layout.Pictures.x, 0) << size;
    EXPECT_LE(layout.Pictures.x + layout.PicturesWidth(), c.width) << size;
    EXPECT_GE(layout.Hint.y, 8) << size;
    EXPECT_LE(layout.Hint.y + 25, layout.Pictures.y) << size;
    EXPECT_LE(layout.Pictures.y + kDeviceHeight, layout.Names[0].y) << size;
    EXPECT_LE(layout.Names[2].y + 25, c.height) << size;
    EXPECT_EQ(layout.Names[2].x, layout.Pictures.x + 2 * c.step) << size;
  }
  // Pictures closed up are still targets whole, the narrowed gaps not.
  EXPECT_EQ(DeviceAt(213 + 199, 10, 213), 1);
  EXPECT_EQ(DeviceAt(213 + 200, 10, 213), -1);
  EXPECT_EQ(DeviceAt(2 * 213, 10, 213), 2);
}

TEST(HomeLayout, OnlyThePicturesAreTargets) {
  struct Case {
    int x, y, device;
  } cases[] = {{0, 0, 0},     {199, 149, 0}, {200, 10, -1},  {229, 10, -1},
               {230, 10, 1},  {429, 10, 1},  {430, 10, -1},  {460, 0, 2},
               {659, 149, 2}, {660, 10, -1}, {100, 150, -1}, {-1, 10, -1}};
  for (const Case &c : cases)
    EXPECT_EQ(DeviceAt(c.x, c.y), c.device) << c.x << "," << c.y;
}

TEST(MainWindowTabs, CaptionsAndIcons) {
  // The count is appended in parentheses only when it is non-zero.
  EXPECT_EQ(TabCaption("Converting", 2), "Converting (2)");
  EXPECT_EQ(TabCaption("File", 0), "File");
  struct Case {
    int page;
    TTabIcons icons;
  } cases[] = {{pgHome, {1, 2, 4}}, {pgConverting, {0, 3, 4}}, {pgFile, {0, 2, 5}}};
  for (const Case &c : cases) {
    TTabIcons icons = TabIcons(c.page);
    EXPECT_EQ(icons.Home, c.icons.Home) << c.page;
    EXPECT_EQ(icons.Converting, c.icons.Converting) << c.page;
    EXPECT_EQ(icons.File, c.icons.File) << c.page;
  }
}

TEST_F(MainWindowTest, DropOnMobileImportsConvertsWithPauseAndRecordsBoth) {
  const std::string first = clip("first clip.mp4", 4, "640x480");
  const std::string second = clip("second.mkv", 1);
  const std::string notVideo = dir.write("notes.txt", "not a video\n");
  EXPECT_EQ(window->SelectedPage(), pgHome);

  // devicePoint(0) lies inside the first picture, which is the Mobile device.
  platform::sendDrop(window->Form().Window(), platform::fileDrag({first, notVideo, second}),
                     devicePoint(0));
  // Waits until the import is finished and the error box for the text file has been shown and
  // answered.
  ASSERT_TRUE(serveUntil([&] { return !taskPage().Busy() && !boxes.empty(); }));
  EXPECT_EQ(window->SelectedPage(), pgConverting);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Can't add File:" + notVideo + " (not a media file, or a damaged one)");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].kind, kMbOk);
  EXPECT_EQ(boxes[0].icon, kIconError);

  TTaskList &tasks = taskPage().Tasks;
  ASSERT_EQ(tasks.Count(), 2);
  EXPECT_EQ(tasks.Task(0).Source.FileName, first);
  EXPECT_EQ(tasks.Task(1).Source.FileName, second);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tasks.Task(i).Device, 0) << "Mobile";
    // Both clips, 640x480 and 160x120, get the same 120 by 68 thumbnail.
    EXPECT_EQ(tasks.Task(i).Thumbnail.width, 120);
    EXPECT_EQ(tasks.Task(i).Thumbnail.height, 68);
  }
  EXPECT_EQ(window->TabText(pgConverting), "Converting (2)");

  // Pause during the first task, then resume.
  taskPage().Converter.Encoder->SetProgressInterval(100);
  taskPage().Control->Action();
  EXPECT_EQ(taskPage().BarState().CaptionDefault, std::string("Pause"));
  // Stops waiting once the first task is converting a file (FileIndex >= 0), or once it has
  // already finished. The next assert tells those two cases apart.
  ASSERT_TRUE(serveUntil([&] {
    return tasks.Count() < 2 ||
           (tasks.Task(0).Status == tsConverting && tasks.Task(0).Progress.FileIndex >= 0);
  }));
  ASSERT_EQ(tasks.Count(), 2) << "the first task ended before it could be paused";
  taskPage().Control->Action();
  EXPECT_EQ(taskPage().Converter.State, csPaused);
  EXPECT_EQ(taskPage().BarState().CaptionDefault, std::string("Resume"));
  const std::int64_t reached = tasks.Task(0).CurDurationUs;
  // Serves for one second with a condition that never holds, so the call always times out and its
  // result is ignored.
  serveUntil([] { return false; }, 1s);
  EXPECT_EQ(tasks.Task(0).CurDurationUs, reached) << "no progress while paused";
  taskPage().Control->Action();
  EXPECT_EQ(taskPage().Converter.State, csConverting);

  ASSERT_TRUE(serveUntil([&] { return tasks.Count() == 0 && !taskPage().Busy(); }));
  EXPECT_EQ(window->TabText(pgConverting), "Converting");
  EXPECT_EQ(window->TabText(pgFile), "File (2)");
  EXPECT_EQ(boxes.size(), 1u) << "no other message";
  // Each output keeps the source's stem plus "_(new)" with an .mp4 extension and holds H.264
  // video, whatever the source container was.
  for (const char *name : {"first clip_(new).mp4", "second_(new).mp4"}) {
    const std::string output = dir.file("out/") + name;
    EXPECT_EQ(test::probeEntry(output, "stream=codec_name", "v:0"), "h264") << name;
  }
  EXPECT_NEAR(std::stod(test::probeEntry(dir.file("out/first clip_(new).mp4"), "format=duration")),
              4.0, 0.5);
  // The stored list is read only after the window is gone and FinishApplication has run. Each line
  // starts with the output path, then "=", the duration as hh:mm:ss, and "|".
  window.reset();
  FinishApplication(state);
  OutputList stored;
  stored.load(state.DataDir + "output.txt");
  ASSERT_EQ(stored.count(), 2u);
  EXPECT_EQ(stored.lines()[0].rfind(dir.file("out/first clip_(new).mp4=00:00:04|"), 0), 0u);
  EXPECT_EQ(stored.lines()[1].rfind(dir.file("out/second_(new).mp4=00:00:01|"), 0), 0u);
}

TEST_F(MainWindowTest, TheListFileAddsItsFilesAsMobileTasks) {
  const std::string a = clip("a.mp4", 1), b = clip("b.mp4", 1);
  const std::string list = dir.write("list.txt", a + "\n\n" + b + "\n");
  // The missing list is scheduled first, and the boxes.empty() check below shows it raises no
  // message box. The blank line in the real list adds no task.
  window->ScheduleCommandFile(dir.file("missing list.txt"));
  window->ScheduleCommandFile(list);
  ASSERT_TRUE(serveUntil([&] {
    return window->TaskPage() && window->TaskPage()->Tasks.Count() == 2 &&
           !window->TaskPage()->Busy();
  }));
  EXPECT_EQ(window->TaskPage()->Tasks.Task(0).Source.FileName, a);
  EXPECT_EQ(window->TaskPage()->Tasks.Task(1).Device, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, ClosingDuringAConversionAsksAndYesStopsItCleanly) {
  const std::string source = clip("long.mp4", 6, "640x480");
  const std::string before = test::readFile(source);
  window->AddFiles({source}, 2);
  ASSERT_EQ(taskPage().Tasks.Count(), 1);
  taskPage().Converter.Encoder->SetProgressInterval(100);
  taskPage().Control->Action();
  ASSERT_TRUE(serveUntil([&] { return taskPage().Tasks.Task(0).Status == tsConverting; }));

  // With kIdNo the box handler clicks No, so the close is refused and the conversion continues.
  answer = kIdNo;
  EXPECT_FALSE(window->CloseQuery());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Video(s) converting. Are you sure to exit?");
  EXPECT_EQ(boxes[0].caption, "Confirmation");
  EXPECT_EQ(boxes[0].kind, kMbYesNo);
  EXPECT_TRUE(taskPage().Control->Converting()) << "No keeps converting";

  answer = kIdYes;
  EXPECT_TRUE(window->CloseQuery());
  EXPECT_TRUE(state.Exiting);
  EXPECT_FALSE(taskPage().Control->Converting());
  window.reset();
  // After Yes, the half-written output is removed, the source is untouched and no output is
  // recorded.
  EXPECT_TRUE(fs::is_empty(dir.file("out"))) << "nothing half-written is left";
  EXPECT_EQ(test::readFile(source), before);
  EXPECT_EQ(state.Outputs.count(), 0u);
}

TEST_F(MainWindowTest, HandedOverFilesWaitUntilTheConversionEnds) {
  const std::string first = clip("first.mp4", 3, "320x240"), later = clip("later.mp4", 1);
  window->AddFiles({first}, 2);
  ASSERT_EQ(taskPage().Tasks.Count(), 1);
  taskPage().Control->Action();
  ASSERT_TRUE(taskPage().Busy());

  // Files handed over while converting are held back. Once the first task has converted and left
  // the list, the held file becomes the only task and is converted with the Mobile device.
  THandedOverFiles handedOver(*window);
  handedOver.Add({later});
  ASSERT_EQ(taskPage().Tasks.Count(), 1) << "nothing is added while converting";
  EXPECT_EQ(taskPage().Tasks.Task(0).Source.FileName, first);
  ASSERT_TRUE(serveUntil([&] {
    return taskPage().Tasks.Count() == 1 && taskPage().Tasks.Task(0).Source.FileName == later &&
           !taskPage().Busy();
  }));
  EXPECT_EQ(taskPage().Tasks.Task(0).Device, tasks::DeviceMobile);
  EXPECT_EQ(state.Outputs.count(), 1u) << "the first task was converted meanwhile";
}

TEST_F(MainWindowTest, SettingsAndWatermarkChosenOnARowAreKeptAtOnce) {
  window->AddFiles({clip("a.mp4", 1)}, tasks::DeviceMobile);
  ASSERT_EQ(taskPage().Tasks.Count(), 1);
  // Both dialogs are replaced by callbacks that change the row and return true. The saved-tasks
  // file is read right after each Open call, so it must already hold the change without any other
  // save step.
  taskPage().ConfigSetDialog = [](TTaskItem &task) {
    task.Format = tasks::FormatFLV;
    return true;
  };
  taskPage().WatermarkDialog = [](TTaskItem &task) {
    task.Watermark = 1;
    task.WatermarkFile = "/w/logo.png";
    return true;
  };
  const std::string saved = SavedTasksPath(state.DataDir);
  taskPage().OpenConfigSet(0);
  ASSERT_EQ(ReadSavedTasks(saved).Tasks.size(), 1u);
  EXPECT_EQ(ReadSavedTasks(saved).Tasks[0].Profile.Format, tasks::FormatFLV);
  taskPage().OpenWatermark(0);
  EXPECT_EQ(ReadSavedTasks(saved).Tasks[0].WatermarkFile, "/w/logo.png");
}

TEST_F(MainWindowTest, WaitingTasksComeBackWithTheirSettingsAndWatermarkAfterARestart) {
  const std::vector<std::string> files = {clip("a.mp4", 1), clip("b.mp4", 1), clip("c.mp4", 1)};
  media::RgbaPicture logo;
  logo.width = 6;
  logo.height = 4;
  // 6 by 4 pixels at 4 bytes each, with every byte set to 0xc0.
  logo.pixels.assign(6 * 4 * 4, 0xc0);
  std::string error;
  ASSERT_TRUE(media::SavePng(logo, dir.file("logo.png"), error)) << error;
  window->AddFiles(files, tasks::DeviceMobile);
  ASSERT_EQ(taskPage().Tasks.Count(), 3);
  TTaskItem &changed = taskPage().Tasks.Task(1);
  changed.Format = tasks::FormatAVI;
  changed.AudioBitRate = 4;
  changed.Watermark = 1;
  changed.WatermarkFile = dir.file("logo.png");
  changed.WatermarkPicture = logo;
  changed.WatermarkPos = {8, 9};
  // Reports the edits made directly on the task. The restart below expects them to come back from
  // the saved tasks.
  taskPage().Tasks.Changed(1);

  window.reset();
  // Rebuilt without openWindow, so this window has no box handler or link recorder. Tasks come
  // back only through RestoreWaitingTasks.
  window = std::make_unique<TFrmMain>(state, TARVO_APP_DIR "/skins");
  window->Show();
  RestoreWaitingTasks(*window);
  ASSERT_TRUE(window->TaskPage());
  ASSERT_EQ(taskPage().Tasks.Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(taskPage().Tasks.Task(i).Source.FileName, files[std::size_t(i)]);
  const TTaskItem &back = taskPage().Tasks.Task(1);
  EXPECT_EQ(back.Format, tasks::FormatAVI);
  EXPECT_EQ(back.AudioBitRate, 4);
  EXPECT_EQ(back.Watermark, 1);
  EXPECT_EQ(back.WatermarkPicture.pixels, logo.pixels);
  EXPECT_EQ(back.WatermarkPos.Y, 9);
  // Tasks that were not edited come back with the default MP4 format and no watermark.
  EXPECT_EQ(taskPage().Tasks.Task(2).Format, tasks::FormatMP4);
  EXPECT_EQ(taskPage().Tasks.Task(2).Watermark, 0);
  EXPECT_FALSE(back.Thumbnail.empty()) << "the import made the task again";
}

// The longest gap between two turns of the window's event loop while 20 files are imported and
// one is converted; reported, not asserted (times depend on the machine).
TEST_F(MainWindowTest, EventLoopKeepsTurningDuringImportAndConversion) {
  std::vector<std::string> files;
  const std::string one = clip("one.mp4", 3, "640x480");
  for (int i = 0; i < 20; ++i) {
    files.push_back(dir.file("copy" + std::to_string(i) + ".mp4"));
    fs::copy_file(one, files.back());
  }
  auto last = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration longest{};
  // A 5 ms timer that records the longest time between two of its ticks. A long gap means the
  // event loop was blocked.
  platform::Timer ticker([&] {
    const auto now = std::chrono::steady_clock::now();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start(5);
  window->AddFiles(files, 0);
  ASSERT_EQ(taskPage().Tasks.Count(), 20);
  const auto importGap = longest;
  // Deletes every task but the first, so exactly one file is converted, which the final Outputs
  // check confirms.
  for (int i = taskPage().Tasks.Count() - 1; i > 0; --i)
    taskPage().Tasks.Delete(i);
  // Starts the conversion measurement fresh, so the import's gaps do not count toward it.
  longest = {};
  last = std::chrono::steady_clock::now();
  taskPage().Control->Action();
  ASSERT_TRUE(serveUntil([&] { return taskPage().Tasks.Count() == 0 && !taskPage().Busy(); }));
  ticker.stop();
  auto ms = [](std::chrono::steady_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  // Stored as properties in gtest's XML report and also printed, since the test itself asserts
  // nothing on the times.
  RecordProperty("longest_gap_import_ms", int(ms(importGap)));
  RecordProperty("longest_gap_convert_ms", int(ms(longest)));
  std::printf("longest event-loop gap: import of 20 files %lld ms, conversion %lld ms\n",
              static_cast<long long>(ms(importGap)), static_cast<long long>(ms(longest)));
  EXPECT_EQ(state.Outputs.count(), 1u);
}

} // namespace
} // namespace tarvo::app
