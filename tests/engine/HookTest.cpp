// Frame hooks, the audio hook and preview images while a task converts.

#include "tests/engine/PipelineSupport.h"

#include "engine/binding/FFApi.h"
#include "engine/binding/FFLog.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace tarvo::test {
namespace {

// The luma plane of the first frame of a file, as 8-bit grey.
std::string firstFrameLuma(const std::string &file) {
  // Decodes only the first frame through the ffmpeg tool as raw 8-bit grey on stdout, so the
  // output holds one byte per pixel row by row, and index y * 64 + x picks pixel (x, y) of the
  // 64-wide clip.
  return runProcess({"ffmpeg", "-v", "error", "-i", file, "-frames:v", "1", "-f", "rawvideo",
                     "-pix_fmt", "gray", "-"})
      .output;
}

class HookTest : public ::testing::Test {
protected:
  void SetUp() override {
    TMainThreadQueue::instance().setMainThread(std::this_thread::get_id());
    loadEngine();
    // A one-second clip at 25 fps with a 22050 Hz sine track: 25 video frames and about 22050
    // samples, the counts the tests below check.
    black = makeClip(dir, "black.mp4", "color=c=black:size=64x48:rate=25:duration=1",
                     "sine=duration=1:sample_rate=22050", {"-c:v", "libx264", "-c:a", "aac"});
  }

  // Runs one task on the caller's thread with the given output switches.
  EventLog run(TOutputOptions out, const std::string &options = " -c:v libx264 -c:a aac") {
    // The task ends before StartTask(0) returns, so the returned log already holds its termination
    // notice and callers read it without serving the main thread queue.
    EventLog log;
    log.attach(encoder);
    EXPECT_EQ(encoder.AddTask(black), 0) << encoder.LastErrorMessage;
    out.Options = options;
    EXPECT_EQ(encoder.SetOutput(0, output, &out), 0) << encoder.LastErrorMessage;
    encoder.StartTask(0);
    return log;
  }

  // Paints the 16 x 16 top-left square of a 24-bit bitmap white.
  static void paintSquare(TBitmap &bitmap) {
    // 16 x 3 bytes per row is 16 pixels at 24 bits; the bitmap must be 24-bit and at least 16 x
    // 16.
    for (int y = 0; y < 16; ++y)
      std::fill(bitmap.Row(y), bitmap.Row(y) + 16 * 3, 255);
  }

  TempDir dir;
  std::string black;
  std::string output = dir.file("out.mp4");
  TFFEncoder encoder;
};

TEST_F(HookTest, OutputVideoHookDrawsIntoTheEncodedFrames) {
  int calls = 0;
  encoder.OnVideoOutputHook = [&](TFFEncoder *, PHookInfo info) {
    ++calls;
    // FrameNumber counts from 1, so it equals the number of calls so far.
    EXPECT_EQ(info->FrameNumber, calls);
    EXPECT_EQ(info->Bitmap->Width(), 64);
    paintSquare(*info->Bitmap);
  };
  TOutputOptions out;
  out.VideoOutputHook = true;
  const EventLog log = run(out);
  EXPECT_TRUE(log.terminations.at(0).Finished);
  EXPECT_EQ(calls, 25);
  const std::string luma = firstFrameLuma(output);
  ASSERT_EQ(luma.size(), 64u * 48u);
  // Index 8 * 64 + 8 is pixel (8, 8), inside the painted square; 30 * 64 + 40 is pixel (40, 30),
  // outside it. The wide margins 200 and 40 leave room for lossy encoding.
  EXPECT_GT(static_cast<uint8_t>(luma[8 * 64 + 8]), 200);  // inside the square
  EXPECT_LT(static_cast<uint8_t>(luma[30 * 64 + 40]), 40); // black elsewhere
}

TEST_F(HookTest, UpdateFalseLeavesTheFrameAndStopHookEndsTheCalls) {
  int calls = 0;
  encoder.OnVideoOutputHook = [&](TFFEncoder *, PHookInfo info) {
    ++calls;
    paintSquare(*info->Bitmap);
    info->Update = false;
    // Setting StopHook on the third call stops the calls, so exactly 3 arrive although the clip
    // has 25 frames.
    info->StopHook = calls == 3;
  };
  TOutputOptions out;
  out.VideoOutputHook = true;
  run(out);
  EXPECT_EQ(calls, 3);
  // Pixel (8, 8) stays dark, so with Update false the painting never reached the encoded frame.
  EXPECT_LT(static_cast<uint8_t>(firstFrameLuma(output).at(8 * 64 + 8)), 40);
}

TEST_F(HookTest, AHookThatRaisesIsLoggedAndTheTaskGoesOn) {
  std::mutex linesMutex;
  std::vector<std::string> lines;
  TFFLogger &logger = TFFLogger::Logger();
  // Log lines are delivered on the worker that logs them, which is why the lines are collected
  // under a mutex.
  logger.SetTriggerEventInMainThread(false);
  logger.SetOnLog([&](const TLogSource *, uint64_t, TLogLevel level, const std::string &text) {
    std::lock_guard lock(linesMutex);
    if (level == llError)
      lines.push_back(text);
  });
  encoder.OnVideoInputHook = [](TFFEncoder *, PHookInfo) { throw std::runtime_error("no pen"); };
  TOutputOptions out;
  out.VideoInputHook = true;
  const EventLog log = run(out);
  // The handler is removed before lines and linesMutex, which it captures, go out of scope.
  logger.SetOnLog(nullptr);
  EXPECT_TRUE(log.terminations.at(0).Finished);
  EXPECT_FALSE(log.terminations[0].ExceptionRaised);
  // Each of the 25 frames raises once and each raise becomes one error line, while the task still
  // finishes without an exception.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Error occurs VideoHook event: no pen"), 25);
}

TEST_F(HookTest, VideoHookRefusesStreamCopyAndOddBitDepths) {
  TOutputOptions copy;
  copy.VideoOutputHook = true;
  encoder.OnVideoOutputHook = [](TFFEncoder *, PHookInfo) {};
  // Stream copy is only detected once the run starts, so that refusal arrives in the termination
  // notice rather than from SetOutput.
  const EventLog log = run(copy, " -c:v copy -c:a aac");
  EXPECT_EQ(log.terminations.at(0).ExceptionMsg,
            "-vcodec copy and VideoHook are incompatible (frames are not decoded)");
  // ClearTasks resets the list, so AddTask returns index 0 again.
  encoder.ClearTasks();
  ASSERT_EQ(encoder.AddTask(black), 0);
  TOutputOptions odd;
  odd.VideoHookBitsPixel = 12;
  // An unknown depth is refused at once: SetOutput returns -1 and sets LastErrorMessage.
  EXPECT_EQ(encoder.SetOutput(0, output, &odd), -1);
  EXPECT_EQ(encoder.LastErrorMessage, "Invalid BitsPixel 12");
}

TEST_F(HookTest, FrameHooksSeeTheDecodedAndTheEncodedSizes) {
  std::vector<std::pair<int, int>> in, outSizes;
  encoder.OnFrameInputHook = [&](TFFEncoder *, PFrameHookInfo info) {
    in.emplace_back(info->Width, info->Height);
  };
  encoder.OnFrameOutputHook = [&](TFFEncoder *, PFrameHookInfo info) {
    outSizes.emplace_back(info->Width, info->Height);
    EXPECT_EQ(info->PixFmt, AV_PIX_FMT_YUV420P);
  };
  TOutputOptions out;
  out.FrameInputHook = out.FrameOutputHook = true;
  // The input hook sees the decoded 64x48 frames and the output hook the 32x24 frames that -s asks
  // for.
  run(out, " -s 32x24 -c:v libx264");
  ASSERT_EQ(in.size(), 25u);
  ASSERT_EQ(outSizes.size(), 25u);
  EXPECT_EQ(in[0], std::make_pair(64, 48));
  EXPECT_EQ(outSizes[0], std::make_pair(32, 24));
}

TEST_F(HookTest, AudioHookChangesTheSamplesBeforeFiltering) {
  int64_t samples = 0;
  encoder.OnAudioHook = [&](TFFEncoder *, int task, int64_t, uint8_t *data, int size, int rate,
                            int channels, int format) {
    EXPECT_EQ(task, 0);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    // size is in bytes, so dividing by the bytes per sample of the format gives samples; with one
    // channel, 22050 of them make one second, and the tolerance of 2048 allows for blocks at the
    // edges.
    samples += size / ff::av_get_bytes_per_sample(static_cast<AVSampleFormat>(format));
    std::fill(data, data + size, 0); // silence
  };
  TOutputOptions out;
  out.AudioHook = true;
  run(out);
  EXPECT_NEAR(samples, 22050, 2048);
  const std::string volume =
      runProcess({"ffmpeg", "-i", output, "-af", "volumedetect", "-vn", "-f", "null", "-"}).output;
  // The check looks for volumedetect's reading for silent samples, proving the zeroed data reached
  // the encoder.
  EXPECT_NE(volume.find("max_volume: -91.0 dB"), std::string::npos) << volume;
}

TEST_F(HookTest, PreviewImagesComeAtTheIntervalOnTheMainThread) {
  std::vector<int> frames;
  encoder.SetPreviewBitmap(true);
  encoder.OnPreviewBitmap = [&](TFFEncoder *, const TPreviewInfo &info) {
    // StartTask(1) returns at once and serveUntil serves the queue below, so previews reach the
    // handler on this thread.
    EXPECT_TRUE(TMainThreadQueue::instance().isMainThread());
    EXPECT_EQ(info.Bitmap->Width(), 64);
    frames.push_back(info.FrameNumber);
  };
  // 25 frames at 20 ms each: about half a second, so about five previews of 0.1 s
  encoder.OnFrameOutputHook = [](TFFEncoder *, PFrameHookInfo) {
    // The sleep stretches the run so the preview interval elapses several times within 25 frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  TOutputOptions out;
  out.FrameOutputHook = true;
  EventLog log;
  log.attach(encoder);
  ASSERT_EQ(encoder.AddTask(black), 0);
  out.Options = " -c:v libx264";
  ASSERT_EQ(encoder.SetOutput(0, output, &out), 0);
  const auto start = std::chrono::steady_clock::now();
  encoder.StartTask(1);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0], 1);
  // at most one image per 0.1 s of the run, however fast or slow the machine
  EXPECT_LE(frames.size(), size_t(elapsed / std::chrono::milliseconds(100)) + 1);
  EXPECT_LT(frames.size(), 25u);
  EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
}

TEST_F(HookTest, HookModulesChangeEveryDecodedPicture) {
  TOutputOptions out;
  const EventLog log =
      run(out, std::string(" -c:v libx264 -vhook \"") + TARVO_PAINT_HOOK_MODULE + "|200\"");
  EXPECT_TRUE(log.terminations.at(0).Finished) << log.terminations[0].ExceptionMsg;
  const std::string luma = firstFrameLuma(output);
  ASSERT_FALSE(luma.empty());
  // the module painted video-range luma 200, which reads back as full-range grey 214
  EXPECT_NEAR(static_cast<uint8_t>(luma[luma.size() / 2]), (200 - 16) * 255 / 219, 3);
}

TEST_F(HookTest, HookModulesThatCannotBeUsedAreRefused) {
  const std::string cases[] = {TARVO_NO_PROCESS_HOOK_MODULE, dir.file("missing.so") + " 1",
                               std::string(TARVO_PAINT_HOOK_MODULE)}; // no value to configure
  // Each case is refused at SetOutput with -1, and the message quotes the -vhook string exactly as
  // given, arguments included.
  for (const std::string &module : cases) {
    // Clearing before each case keeps the task at index 0.
    encoder.ClearTasks();
    ASSERT_EQ(encoder.AddTask(black), 0);
    TOutputOptions out;
    out.Options = " -c:v libx264 -vhook \"" + module + "\"";
    EXPECT_EQ(encoder.SetOutput(0, output, &out), -1) << module;
    EXPECT_EQ(encoder.LastErrorMessage, "Failed to add video hook function: " + module);
  }
}

} // namespace
} // namespace tarvo::test
