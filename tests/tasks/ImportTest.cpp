/*
 * Tests the import path on files that ffmpeg makes at test time. It covers the thumbnail frame
 * rule, whether seeking and counting reach the same decoded frame, what ProbeFile writes into a
 * task, and how a batch given to BeginImport becomes tasks and failure notices. The batch tests
 * let BeginImport run on its worker and drain the main-thread queue with serveUntil until the
 * host's ImportEnded callback fires. They then pop failures from FailedFile in the order of the
 * input list.
 */
#include "engine/probe/FFFrameCapture.h"
#include "media/BitmapPicture.h"
#include "tasks/TaskControl.h"
#include "tests/support/TempDir.h"
#include "tests/tasks/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using test::runFfmpeg;
using test::TempDir;
namespace fs = std::filesystem;

// Up to 1000 frames, the index is half the count plus 2 with integer halving: 0 and 1 give 2, 100
// gives 52 and 1000 gives 502. Above 1000, it is 1001.
TEST(ThumbnailFrame, CountingRule) {
  struct Case {
    std::int32_t frames;
    std::int64_t index;
  } cases[] = {{0, 2}, {1, 2}, {100, 52}, {1000, 502}, {1001, 1001}, {5000, 1001}};
  for (const Case &c : cases)
    EXPECT_EQ(ThumbnailFrameIndex(c.frames), c.index) << c.frames;
}

// Each test gets its own temporary folder and a converter whose engine must start; otherwise SetUp
// stops the test and shows LastError.
class EngineTest : public ::testing::Test {
protected:
  TempDir dir;
  TConverter converter;
  void SetUp() override { ASSERT_TRUE(converter.InitEngine()) << converter.LastError; }
};

TEST_F(EngineTest, SeekingReachesTheSameFrameAsCounting) {
  std::string clip = dir.file("ten.mp4");
  ASSERT_TRUE(test::makeClip(clip, 10, "160x120", 25));
  // A 10-second 25 fps clip has 250 frames, so the index is 250/2+2 = 127, and its timestamp must
  // be 127*40000 = 5080000.
  std::int64_t index = ThumbnailFrameIndex(250);
  media::RgbaPicture pictures[2];
  TCaptureWay ways[2];
  // Pass 0 reaches the frame by counting and pass 1 by seeking; both must give the same timestamp
  // and the same pixels.
  for (int seeking = 0; seeking < 2; ++seeking) {
    TFFDecoder decoder;
    ASSERT_TRUE(decoder.LoadFile(clip)) << decoder.LastErrorMessage();
    ASSERT_TRUE(CaptureFrame(decoder, index, seeking == 1, &ways[seeking]));
    TBitmap bitmap;
    ASSERT_TRUE(decoder.CopyToBitmap(bitmap));
    pictures[seeking] = media::PictureFromBitmap(bitmap);
    EXPECT_EQ(decoder.PicturePTS(), index * 40000) << "frame " << index << " at 25 fps";
  }
  EXPECT_EQ(ways[0], TCaptureWay::Counting);
  EXPECT_EQ(ways[1], TCaptureWay::Seeking);
  ASSERT_EQ(pictures[0].width, 160);
  EXPECT_TRUE(pictures[0].pixels == pictures[1].pixels);
}

TEST_F(EngineTest, ProbeFillsTheTaskWithDeviceDefaultsAndThumbnail) {
  std::string clip = dir.file("clip.mkv");
  ASSERT_TRUE(test::makeClip(clip, 2, "176x144", 25));
  TTaskItem task;
  task.Source.FileName = clip;
  int ready = 0;
  // Only calls for this task are counted, and ready is checked right after ProbeFile without
  // serving the queue, so the one notice must come during ProbeFile itself.
  converter.OnThumbReady = [&](TConverter *, TTaskItem *t) { ready += t == &task; };
  ASSERT_TRUE(converter.ProbeFile(task, 2));
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(task.Device, 2);
  EXPECT_EQ(task.Format, 0);
  EXPECT_EQ(task.FrameSize, 9);
  EXPECT_EQ(task.VideoBitRate, 6);
  EXPECT_EQ(task.Channels, 0);
  EXPECT_EQ(task.SrcWidth, 176);
  EXPECT_EQ(task.SrcHeight, 144);
  EXPECT_EQ(task.SrcFrameRateNum * 1.0 / task.SrcFrameRateDen, 25.0);
  // A 2-second 25 fps clip has 50 frames; one either way is allowed.
  EXPECT_NEAR(task.FrameCount, 50, 1);
  EXPECT_EQ(task.SrcDurationSec, 2);
  EXPECT_EQ(task.Source.FormatName, "matroska,webm");
  EXPECT_EQ(task.Source.VideoStreams, 1);
  EXPECT_EQ(task.Source.AudioStreams, 1);
  EXPECT_EQ(task.Source.FirstAudioStream, 1);
  EXPECT_EQ(task.Frame.width, 176);
  EXPECT_EQ(task.Frame.height, 144);
  // For this clip the thumbnail is 120x68, and the alpha of a pixel near its centre must be 255.
  ASSERT_EQ(task.Thumbnail.width, 120);
  ASSERT_EQ(task.Thumbnail.height, 68);
  EXPECT_EQ(task.Thumbnail.pixel(60, 30)[3], 255);
  EXPECT_TRUE(task.ErrorText.empty());
}

// A portrait phone clip, stored on its side: the task shows the size and the picture it will be
// converted to.
TEST_F(EngineTest, APortraitClipIsImportedUpright) {
  const std::string stored = dir.file("stored.mp4"), turned = dir.file("turned.mp4");
  ASSERT_TRUE(test::makeClip(stored, 1, "160x120", 25));
  // Copying the streams with rotate=90 metadata keeps the stored 160x120 frames, which the task
  // must report as 120x160.
  ASSERT_EQ(
      runFfmpeg({"-i", stored, "-c", "copy", "-metadata:s:v:0", "rotate=90", turned}).exitCode, 0);
  TTaskItem task;
  task.Source.FileName = turned;
  ASSERT_TRUE(converter.ProbeFile(task, 0));
  EXPECT_EQ(task.SrcWidth, 120);
  EXPECT_EQ(task.SrcHeight, 160);
  EXPECT_EQ(task.Frame.width, 120);
  EXPECT_EQ(task.Frame.height, 160);
  EXPECT_TRUE(task.ErrorText.empty()) << task.ErrorText;
}

// The batch of the import dialog: 20 names of every kind, handed to the worker in one go.
TEST(Import, TwentyMixedFilesGiveExactlyTheRightTasks) {
  TempDir dir;
  std::vector<std::string> files, expectedTasks;
  std::vector<TFailedFile> expectedFailures;
  // Each call makes a one-second 96x64 video with ffmpeg and records it both as an input and as an
  // expected task. Extra options go between the input and the output name.
  auto video = [&](const std::string &name, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=10:duration=1"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(dir.file(name));
    EXPECT_EQ(runFfmpeg(args).exitCode, 0) << name;
    files.push_back(dir.file(name));
    expectedTasks.push_back(dir.file(name));
  };
  for (const char *name : {"a.mp4", "b.mkv", "c.avi", "d.flv", "e.mov", "g.ts", "h.webm", "i.wmv",
                           "j.m4v", "l.nut", "m.ogv"})
    video(name);
  video("f.mpg", {"-r", "25"});
  video("k.3gp", {"-c:v", "libx264"});
  video("with audio.mp4", {"-f", "lavfi", "-i", "sine=duration=1", "-shortest"});
  // A single-frame PNG is expected to become a task just like the videos.
  video("still.png", {"-frames:v", "1"});

  std::string audio = dir.file("audio only.m4a");
  ASSERT_EQ(runFfmpeg({"-f", "lavfi", "-i", "sine=duration=1", audio}).exitCode, 0);
  files.push_back(audio);
  // A file with audio but no video is refused with its own reason.
  expectedFailures.push_back({audio, "no video stream"});

  std::string truncated = dir.file("truncated.mp4");
  ASSERT_EQ(runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=10:duration=1", truncated})
                .exitCode,
            0);
  // Halving the file size cuts the MP4 short, so it is expected to be refused as damaged.
  fs::resize_file(truncated, fs::file_size(truncated) / 2);
  files.push_back(truncated);
  expectedFailures.push_back({truncated, "not a media file, or a damaged one"});

  files.push_back(dir.write("notes.txt", "not a video at all\n"));
  expectedFailures.push_back({files.back(), "not a media file, or a damaged one"});
  // A missing path and a second a.mp4 complete the 20 inputs. Neither adds a task or a notice, as
  // the count of 3 notices requires.
  files.push_back(dir.file("missing.mp4"));
  files.push_back(dir.file("a.mp4"));
  ASSERT_EQ(files.size(), 20u);

  TTaskList list;
  TConverter converter;
  app::Settings settings;
  app::OutputList outputs;
  int addNotices = 0, ended = 0;
  TTaskControlHost host;
  host.PostAddFailed = [&] { ++addNotices; };
  host.ImportEnded = [&] { ++ended; };
  TTaskControl control(list, converter, settings, outputs, host);
  std::vector<int> steps;
  ASSERT_TRUE(control.BeginImport(files, 0));
  // The encoder must already exist when BeginImport returns.
  EXPECT_TRUE(converter.Encoder) << "made on the main thread, before the worker starts";
  EXPECT_TRUE(control.Busy);
  // A second batch is refused while the first one is still running.
  EXPECT_FALSE(control.BeginImport(files, 0)) << "one batch at a time";
  ASSERT_TRUE(test::serveUntil([&] { return ended == 1; }, 120s));
  EXPECT_FALSE(control.Busy);

  // Tasks must follow the input order, each captioned with its file name and probed at the
  // 96-pixel source width.
  ASSERT_EQ(list.Count(), int(expectedTasks.size()));
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Task(i).Source.FileName, expectedTasks[std::size_t(i)]);
    EXPECT_EQ(list.Entry(i).Caption, fs::path(expectedTasks[std::size_t(i)]).filename());
    EXPECT_EQ(list.Task(i).Thumbnail.width, 120) << expectedTasks[std::size_t(i)];
    EXPECT_EQ(list.Task(i).SrcWidth, 96);
  }
  // One notice is posted per failure, three in all.
  EXPECT_EQ(addNotices, 3);
  for (const TFailedFile &failed : expectedFailures)
    EXPECT_EQ(control.FailedFile.Pop(), failed);
  EXPECT_FALSE(control.FailedFile.Pop());

  // The same files again add nothing.
  ASSERT_TRUE(control.BeginImport({files[0], files[1]}, 0));
  ASSERT_TRUE(test::serveUntil([&] { return ended == 2; }, 60s));
  EXPECT_EQ(list.Count(), int(expectedTasks.size()));
}

// Paths that are no file to read reach the window's notice with their own reason, and none of
// them blocks the worker (a FIFO is never opened); a playlist reaching for another file names it.
TEST(Import, PathsThatAreNoReadableFileNameTheirReason) {
  TempDir dir;
  std::string folder = dir.file("folder"), fifo = dir.file("pipe"), segment = dir.file("seg.ts");
  fs::create_directory(folder);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=64x48:duration=1", segment}).exitCode,
            0);
  // The playlist names seg.ts by a relative name, so opening it reaches for a second file. Its
  // reason must start with refused to open and name seg.ts.
  const std::string playlist =
      dir.write("list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nseg.ts\n"
                             "#EXT-X-ENDLIST\n");
  const std::vector<TFailedFile> expected = {
      {folder, "a folder, not a file"},
      {fifo, "a FIFO, not a file"},
      {"/dev/null", "a device, not a file"},
      // reading the process's own memory at offset 0 fails even for root
      {"/proc/self/mem", "cannot be read: Input/output error"},
  };
  std::vector<std::string> files;
  for (const TFailedFile &failed : expected)
    files.push_back(failed.Path);
  files.push_back(playlist);
  TTaskList list;
  TConverter converter;
  app::Settings settings;
  app::OutputList outputs;
  bool ended = false;
  TTaskControlHost host;
  host.ImportEnded = [&] { ended = true; };
  TTaskControl control(list, converter, settings, outputs, host);
  ASSERT_TRUE(control.BeginImport(files, 0));
  ASSERT_TRUE(test::serveUntil([&] { return ended; }, 60s));
  // None of the five paths becomes a task.
  EXPECT_EQ(list.Count(), 0);
  for (const TFailedFile &failed : expected)
    EXPECT_EQ(control.FailedFile.Pop(), failed);
  std::optional<TFailedFile> reaching = control.FailedFile.Pop();
  ASSERT_TRUE(reaching);
  EXPECT_EQ(reaching->Reason.rfind("refused to open \"", 0), 0u) << reaching->Reason;
  EXPECT_NE(reaching->Reason.find("seg.ts"), std::string::npos) << reaching->Reason;
  // Notice puts the path right after the prefix, with no space, and the reason in brackets.
  EXPECT_EQ(TFailedFile({"/dev/null", "a device, not a file"}).Notice("Can't add File:"),
            "Can't add File:/dev/null (a device, not a file)");
}

} // namespace
} // namespace tarvo
