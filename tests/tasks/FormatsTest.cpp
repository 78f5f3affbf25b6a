/*
 * Converts one generated one-second 176x144 30 fps clip to every device and format pair in kCases,
 * plus an audio-only MP3, all in one batch. It then checks each output with ffprobe for extension,
 * container, codecs, size, frame rate and duration. Outputs are matched to kCases by list
 * position, so the MP3 task has to be appended last.
 */
#include "tasks/TaskControl.h"
#include "tests/support/TempDir.h"
#include "tests/tasks/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using test::probeEntry;
using test::TempDir;

// One row per conversion: device and format are the task's indexes, and the strings are the values
// ffprobe is expected to report for the output.
struct Expected {
  const char *name;
  std::uint8_t device, format;
  const char *extension, *container, *video, *audio, *size, *rate;
};

// Every format with its device's defaults. The source is small, so Mobile and Pad keep its size;
// PC scales to line 9 of sizeconfig.txt.
const Expected kCases[] = {
    {"mobile mp4", 0, 0, ".mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac", "176x144", "15/1"},
    {"pad mp4", 1, 0, ".mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac", "176x144", "25/1"},
    {"pc mp4", 2, 0, ".mp4", "mov,mp4,m4a,3gp,3g2,mj2", "h264", "aac", "1280x720", "25/1"},
    {"pc avi", 2, 1, ".avi", "avi", "h264", "aac", "1280x720", "25/1"},
    {"pc flv", 2, 2, ".flv", "flv", "h264", "aac", "1280x720", "25/1"},
    {"pc wmv", 2, 3, ".wmv", "asf", "wmv2", "wmav2", "1280x720", "25/1"},
    {"pc rmvb", 2, 4, ".rm", "rm", "rv20", "aac", "1280x720", "25/1"},
    {"pc mkv", 2, 5, ".mkv", "matroska,webm", "h264", "aac", "1280x720", "25/1"},
    {"pc webm", 2, 6, ".webm", "matroska,webm", "vp8", "vorbis", "1280x720", "25/1"},
    {"pc mpg", 2, 7, ".mpg", "mpeg", "mpeg2video", "mp2", "1280x720", "25/1"},
};

TEST(Formats, EveryFormatWithItsDeviceDefaultsConverts) {
  TempDir dir;
  std::string source = dir.file("src.mp4");
  ASSERT_TRUE(test::makeClip(source, 1, "176x144", 30));
  double sourceDuration = std::stod(probeEntry(source, "format=duration"));

  TTaskList list;
  TConverter converter;
  app::Settings settings;
  settings.OutPath = dir.file("out/");
  std::filesystem::create_directory(settings.OutPath);
  app::OutputList outputs;
  TTaskControl control(list, converter, settings, outputs);
  ASSERT_TRUE(converter.InitEngine());
  converter.Priority = std::uint8_t(TThreadPriority::Normal);
  auto add = [&](std::uint8_t device, std::uint8_t format) {
    auto task = std::make_unique<TTaskItem>();
    task->Source.FileName = source;
    EXPECT_TRUE(converter.ProbeFile(*task, device));
    task->Format = format;
    // Only tasks probed to frame size 9 get the 720p text; the option string takes its scale
    // filter from this text.
    task->FrameSizeText = task->FrameSize == 9 ? "1280x720 HD 720p (16:9)" : "";
    list.Append(std::move(task));
  };
  for (const Expected &e : kCases)
    add(e.device, e.format);
  // Device 2, format 8 is the audio-only MP3 task. It is kept out of kCases because its output has
  // no video stream to probe.
  add(2, 8);
  control.StartConversion();
  std::vector<std::string> outputNames;
  for (int i = 0; i < list.Count(); ++i) {
    // Queued being 1 right after StartConversion shows that the task was accepted; its ErrorText
    // is printed when it was not.
    EXPECT_EQ(list.Task(i).Queued, 1) << i << ": " << list.Task(i).ErrorText;
    // The names are saved before the wait because any task still in the list afterwards is
    // reported as a failure, so finished tasks are expected to leave the list.
    outputNames.push_back(list.Task(i).OutputFile);
  }
  // Busy is polled while the engine's main-thread calls are served, for up to 300 seconds.
  ASSERT_TRUE(test::serveUntil([&] { return !control.Busy; }, 300s));
  for (int i = 0; i < list.Count(); ++i)
    ADD_FAILURE() << list.Entry(i).Caption << ": " << list.Task(i).ErrorText;
  ASSERT_EQ(outputNames.size(), std::size(kCases) + 1);

  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Expected &e = kCases[i];
    const std::string &out = outputNames[i];
    SCOPED_TRACE(std::string(e.name) + ": " + out);
    EXPECT_EQ(std::filesystem::path(out).extension(), e.extension);
    EXPECT_EQ(probeEntry(out, "format=format_name"), e.container);
    EXPECT_EQ(probeEntry(out, "stream=codec_name", "v:0"), e.video);
    EXPECT_EQ(probeEntry(out, "stream=codec_name", "a:0"), e.audio);
    std::string w = probeEntry(out, "stream=width", "v:0"),
                h = probeEntry(out, "stream=height", "v:0");
    EXPECT_EQ(w + "x" + h, e.size);
    EXPECT_EQ(probeEntry(out, "stream=r_frame_rate", "v:0"), e.rate);
    // Half a second of slack around the one-second source duration allows for container and codec
    // rounding.
    EXPECT_NEAR(std::stod(probeEntry(out, "format=duration")), sourceDuration, 0.5);
  }
  // Audio only: exactly one stream, an MP3 one.
  const std::string &mp3 = outputNames.back();
  EXPECT_EQ(std::filesystem::path(mp3).extension(), ".mp3");
  EXPECT_EQ(probeEntry(mp3, "stream=codec_type"), "audio");
  EXPECT_EQ(probeEntry(mp3, "stream=codec_name"), "mp3");
  EXPECT_NEAR(std::stod(probeEntry(mp3, "format=duration")), sourceDuration, 0.5);
}

} // namespace
} // namespace tarvo
