// The encoder component: its queue, worker threads, pause, resume, stop and event order.

#include "tests/engine/PipelineSupport.h"
#include "tests/support/Gate.h"

#include "engine/binding/FFException.h"

#include <atomic>
#include <filesystem>
#include <malloc.h>
#include <mutex>
#include <sys/resource.h>
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVO_SANITIZER_ALLOCATOR 1
#endif
#endif
#ifdef TARVO_SANITIZER_ALLOCATOR
// from the sanitizer's run-time library
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <thread>

namespace tarvo::test {
namespace {

int openDescriptors() {
  return int(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                           std::filesystem::directory_iterator()));
}

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Bytes the process has allocated from the heap right now, in every arena and mapping (the
// sanitizer's allocator, which replaces the C library's, when built with it).
std::size_t heapInUse() {
#ifdef TARVO_SANITIZER_ALLOCATOR
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

class EncoderTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    TMainThreadQueue::instance().setMainThread(std::this_thread::get_id());
    loadEngine();
    clipDir = new TempDir;
    clip = makeClip(*clipDir, "clip.mp4", "testsrc2=size=96x64:rate=25:duration=1",
                    "sine=duration=1:sample_rate=22050", {"-c:v", "libx264", "-c:a", "aac"});
  }
  static void TearDownTestSuite() { delete clipDir; }

  // Queues count copies of the clip, each to its own output; a frame hook on the worker records
  // which task each frame belongs to and calls atFrame, where a test can hold a task.
  void queue(int count, const std::string &options = " -c:v libx264 -c:a aac") {
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(encoder.AddTask(clip), i) << encoder.LastErrorMessage;
      TOutputOptions out;
      out.Options = options;
      out.FrameOutputHook = true;
      ASSERT_EQ(encoder.SetOutput(i, dir.file("out" + std::to_string(i) + ".mp4"), &out), 0)
          << encoder.LastErrorMessage;
    }
    encoder.OnFrameOutputHook = [this](TFFEncoder *, PFrameHookInfo info) {
      {
        std::lock_guard lock(hookMutex);
        hookCalls.push_back(info->TaskIndex);
      }
      ++framesHooked;
      if (atFrame)
        atFrame(info->TaskIndex, info->FrameNumber);
    };
    log.attach(encoder);
  }

  std::vector<int> terminationOrder() const {
    std::vector<int> order;
    for (const TTerminateInfo &info : log.terminations)
      order.push_back(info.TaskIndex);
    return order;
  }

  static TempDir *clipDir;
  static std::string clip;
  TempDir dir;
  TFFEncoder encoder;
  EventLog log;
  std::mutex hookMutex;
  std::vector<int> hookCalls;
  std::atomic<int> framesHooked{0};
  std::function<void(int task, int frame)> atFrame;
  test::Gate gate;
};
TempDir *EncoderTest::clipDir = nullptr;
std::string EncoderTest::clip;

TEST_F(EncoderTest, OneAtATimeGivesNoticesInOrderThenAllDoneOnTheMainThread) {
  queue(3);
  encoder.StartTask(1);
  EXPECT_TRUE(encoder.Working());
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  EXPECT_EQ(terminationOrder(), (std::vector<int>{0, 1, 2, -1}));
  for (const TTerminateInfo &info : log.terminations) {
    EXPECT_TRUE(info.Finished);
    EXPECT_FALSE(info.ExceptionRaised) << info.ExceptionMsg;
  }
  EXPECT_EQ(log.terminateOnMain, std::vector<bool>(4, true));
  EXPECT_EQ(log.progressOnMain, std::vector<bool>(log.progressOnMain.size(), true));
  // one at a time: the hook calls of the tasks never interleave
  std::vector<int> calls = hookCalls;
  EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
  EXPECT_TRUE(encoder.AllTerminated());
}

TEST_F(EncoderTest, TwoAtOnceRunTogetherAndTheThirdFollows) {
  queue(3);
  // Task 0 waits at each frame until task 1 has hooked one, so they run together. It waits in
  // the video hook: hooks of one kind are serialised across tasks.
  TOutputOptions first;
  first.Options = " -c:v libx264 -c:a aac";
  first.VideoOutputHook = true;
  ASSERT_EQ(encoder.SetOutput(0, dir.file("out0.mp4"), &first), 0) << encoder.LastErrorMessage;
  encoder.OnVideoOutputHook = [this](TFFEncoder *, PHookInfo) {
    {
      std::lock_guard lock(hookMutex);
      hookCalls.push_back(0);
    }
    gate.pass();
  };
  atFrame = [this](int task, int) {
    if (task == 1)
      gate.open();
  };
  encoder.StartTask(2);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  EXPECT_EQ(log.terminations.size(), 4u);
  EXPECT_EQ(log.terminations.back().TaskIndex, -1);
  // tasks 0 and 1 overlap: a frame of task 1 is hooked before the last frame of task 0
  const auto firstOf1 = std::find(hookCalls.begin(), hookCalls.end(), 1);
  const auto lastOf0 = std::find(hookCalls.rbegin(), hookCalls.rend(), 0).base();
  EXPECT_LT(firstOf1 - hookCalls.begin(), lastOf0 - hookCalls.begin());
  // task 2 starts only after one of the first two ended
  const auto firstOf2 = std::find(hookCalls.begin(), hookCalls.end(), 2);
  const auto lastOf1 = std::find(hookCalls.rbegin(), hookCalls.rend(), 1).base();
  EXPECT_TRUE(firstOf2 >= lastOf0 || firstOf2 >= lastOf1);
}

TEST_F(EncoderTest, NotThreadedRunsOnTheCallerAndReturnsAfterAllDone) {
  queue(2);
  encoder.StartTask(0);
  EXPECT_EQ(terminationOrder(), (std::vector<int>{0, 1, -1}));
  EXPECT_EQ(log.terminateOnMain, std::vector<bool>(3, true));
}

TEST_F(EncoderTest, StopWhileTheSecondOfThreeRuns) {
  queue(3);
  atFrame = [this](int task, int frame) {
    if (task == 1 && frame == 5)
      gate.pass();
  };
  encoder.StartTask(1);
  ASSERT_TRUE(gate.waitReached());
  // paused after frame 5, so the stop finds it running
  encoder.Pause();
  gate.open();
  encoder.Stop(true);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  ASSERT_EQ(terminationOrder(), (std::vector<int>{0, 1, 2, -1}));
  EXPECT_TRUE(log.terminations[0].Finished);
  EXPECT_FALSE(log.terminations[1].Finished);
  EXPECT_FALSE(log.terminations[1].ExceptionRaised) << log.terminations[1].ExceptionMsg;
  EXPECT_FALSE(log.terminations[2].Finished);
  // the stopped output is complete: its streams and duration can be read
  const std::string stopped = dir.file("out1.mp4");
  EXPECT_EQ(probeEntry(stopped, "stream=codec_name", "v:0"), "h264");
  EXPECT_EQ(probeEntry(stopped, "stream=codec_name", "a:0"), "aac");
  EXPECT_GT(durationOf(stopped), 0.1);
  EXPECT_LT(durationOf(stopped), 0.95);
  // the task that never ran leaves no empty file behind once it is freed
  encoder.ClearTasks();
  EXPECT_FALSE(std::filesystem::exists(dir.file("out2.mp4")));
}

TEST_F(EncoderTest, ARemovedTaskSendsNoNoticeAndLaterTasksMoveUp) {
  queue(3);
  encoder.RemoveTask(1);
  EXPECT_EQ(encoder.TaskCount(), 2);
  encoder.StartTask(0);
  EXPECT_EQ(terminationOrder(), (std::vector<int>{0, 1, -1}));
  EXPECT_GT(durationOf(dir.file("out2.mp4")), 0.5); // the third task, now at index 1
  EXPECT_FALSE(std::filesystem::exists(dir.file("out1.mp4")));
}

TEST_F(EncoderTest, ATaskWithoutOutputEndsWithItsMessageAndTheQueueGoesOn) {
  ASSERT_EQ(encoder.AddTask(clip), 0);
  ASSERT_EQ(encoder.AddTask(clip), 1);
  ASSERT_EQ(encoder.SetOutput(1, dir.file("second.mp4")), 0);
  log.attach(encoder);
  encoder.StartTask(1);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  ASSERT_EQ(terminationOrder(), (std::vector<int>{0, 1, -1}));
  EXPECT_TRUE(log.terminations[0].ExceptionRaised);
  EXPECT_EQ(log.terminations[0].ExceptionMsg, "At least one output file must be specified");
  EXPECT_TRUE(log.terminations[1].Finished);
}

TEST_F(EncoderTest, QueueChangesAreRefusedUntilCleared) {
  queue(1);
  encoder.StartTask(1);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  const std::pair<const char *, std::function<void()>> changes[] = {
      {"Cannot AddTask while working.", [&] { encoder.AddTask(clip); }},
      {"Cannot SetOutput while working.", [&] { encoder.SetOutput(0, dir.file("x.mp4")); }},
      {"Cannot RemoveTask while working.", [&] { encoder.RemoveTask(0); }},
      {"Cannot StartTask while working.", [&] { encoder.StartTask(1); }}};
  for (const auto &[text, change] : changes) {
    try {
      change();
      ADD_FAILURE() << "accepted: " << text;
    } catch (const FFmpegException &e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  encoder.ClearTasks();
  EXPECT_EQ(encoder.TaskCount(), 0);
  EXPECT_FALSE(encoder.Working());
  EXPECT_EQ(encoder.AddTask(clip), 0);
}

TEST_F(EncoderTest, ClearTasksIsRefusedWhileTasksRun) {
  queue(1);
  atFrame = [this](int, int) { gate.pass(); };
  encoder.StartTask(1);
  ASSERT_TRUE(gate.waitReached());
  EXPECT_THROW(encoder.ClearTasks(), FFmpegException);
  encoder.Stop(false);
  gate.open();
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  encoder.ClearTasks();
}

TEST_F(EncoderTest, ProgressIntervalHasAFloorOf100) {
  const std::pair<int, int> cases[] = {{50, 100}, {100, 100}, {0, 100}, {101, 101}, {700, 700}};
  for (const auto &[given, stored] : cases) {
    encoder.SetProgressInterval(given);
    EXPECT_EQ(encoder.ProgressInterval(), stored) << given;
  }
}

TEST_F(EncoderTest, PauseEncodesNothingAndResumeContinuesTheSameOutput) {
  queue(1);
  atFrame = [this](int, int frame) {
    if (frame == 5)
      gate.pass();
  };
  encoder.StartTask(1);
  ASSERT_TRUE(gate.waitReached());
  encoder.Pause();
  EXPECT_TRUE(encoder.Paused());
  gate.open(); // the step in flight ends, then the worker waits
  const int framesAtPause = 5;
  const double cpuAtPause = processCpuSeconds();
  // A watch of the paused task: a busy machine can only hide a fault here, never invent one.
  serveUntil([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_LE(framesHooked, framesAtPause + 1);
  EXPECT_LT(processCpuSeconds() - cpuAtPause, 0.1); // waiting, not spinning
  encoder.Resume();
  EXPECT_FALSE(encoder.Paused());
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  EXPECT_TRUE(log.terminations[0].Finished);
  EXPECT_NEAR(durationOf(dir.file("out0.mp4")), 1.0, 0.1);
  EXPECT_EQ(framesHooked, countFrames(dir.file("out0.mp4")));
}

TEST_F(EncoderTest, StopWhilePausedEndsTheTask) {
  queue(1);
  atFrame = [this](int, int frame) {
    if (frame == 3)
      gate.pass();
  };
  encoder.StartTask(1);
  ASSERT_TRUE(gate.waitReached());
  encoder.Pause();
  gate.open();
  encoder.Stop(true);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  EXPECT_FALSE(log.terminations[0].Finished);
  EXPECT_GT(durationOf(dir.file("out0.mp4")), 0);
}

TEST_F(EncoderTest, OptionErrorInSetOutputAnswersMinusOneWithItsMessage) {
  ASSERT_EQ(encoder.AddTask(clip), 0);
  TOutputOptions out;
  out.Options = " -b:v 500k -foo 1";
  EXPECT_EQ(encoder.SetOutput(0, dir.file("bad.mp4"), &out), -1);
  EXPECT_EQ(encoder.LastErrorMessage.rfind("Unrecognized option \"foo\"", 0), 0u)
      << encoder.LastErrorMessage;
}

TEST_F(EncoderTest, UnusableOutputFolderFailsWithTheFileNameAndSystemText) {
  ASSERT_EQ(encoder.AddTask(clip), 0);
  const std::string missing = dir.file("no/such/folder/out.mp4");
  EXPECT_LT(encoder.SetOutput(0, missing), 0);
  EXPECT_EQ(encoder.LastErrorMessage, missing + ": No such file or directory");
  // a folder the process cannot write to: a read-only file system is one even for root
  const std::string readOnly = "/proc/tarvo-out.mp4";
  EXPECT_LT(encoder.SetOutput(0, readOnly), 0);
  EXPECT_EQ(encoder.LastErrorMessage.rfind(readOnly + ": ", 0), 0u) << encoder.LastErrorMessage;
}

TEST_F(EncoderTest, EachQueuedInputHasADecoderWithItsInformation) {
  ASSERT_EQ(encoder.AddTask(clip), 0);
  TFFDecoder &decoder = encoder.TaskDecoder(0);
  EXPECT_EQ(decoder.VideoStreamCount(), 1);
  EXPECT_EQ(decoder.AudioStreamCount(), 1);
  EXPECT_EQ(decoder.GetVideoStreamInfo().Width, 96);
  EXPECT_THROW(decoder.Decode(), FFmpegException); // read-only: the task owns the input
  EXPECT_THROW(encoder.TaskDecoder(0, 1), FFmpegException);
}

TEST_F(EncoderTest, MissingInputFailsAddTaskWithItsName) {
  const std::string missing = dir.file("missing.mp4");
  EXPECT_LT(encoder.AddTask(missing), 0);
  EXPECT_EQ(encoder.LastErrorMessage, missing + ": No such file or directory");
  EXPECT_EQ(encoder.TaskCount(), 0);
}

TEST_F(EncoderTest, TruncatedSourceEndsItsTaskAndTheQueueGoesOn) {
  // an MPEG-TS copy of the clip cut in the middle: the demuxer reads what is there
  ASSERT_EQ(runFfmpeg({"-i", clip, "-c", "copy", dir.file("whole.ts")}).exitCode, 0);
  const std::string ts = readFile(dir.file("whole.ts"));
  const std::string truncated = dir.write("truncated.ts", ts.substr(0, ts.size() / 2));
  ASSERT_EQ(encoder.AddTask(truncated), 0) << encoder.LastErrorMessage;
  ASSERT_EQ(encoder.AddTask(clip), 1);
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(encoder.SetOutput(i, dir.file("t" + std::to_string(i) + ".mp4")), 0)
        << encoder.LastErrorMessage;
  log.attach(encoder);
  encoder.StartTask(1);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  ASSERT_EQ(terminationOrder(), (std::vector<int>{0, 1, -1}));
  const double shortDuration = durationOf(dir.file("t0.mp4"));
  EXPECT_TRUE(log.terminations[0].ExceptionRaised || (shortDuration > 0 && shortDuration < 0.9))
      << shortDuration;
  EXPECT_TRUE(log.terminations[1].Finished);
  EXPECT_NEAR(durationOf(dir.file("t1.mp4")), 1.0, 0.1);
}

// Queued tasks hold no file open until they run: a queue longer than the process may have
// descriptors open converts, every task to its end.
TEST_F(EncoderTest, AQueueLongerThanTheDescriptorLimitConverts) {
  const int tasks = 40;
  const int openBefore = openDescriptors();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = rlim_t(openBefore + tasks / 2);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  queue(tasks, " -c:v libx264 -preset ultrafast -c:a aac");
  EXPECT_EQ(openDescriptors(), openBefore);
  encoder.StartTask(1);
  const bool ended = serveUntil([&] { return log.allDone(); }, std::chrono::seconds(300));
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(ended);
  ASSERT_EQ(log.terminations.size(), std::size_t(tasks + 1));
  for (int i = 0; i < tasks; ++i) {
    EXPECT_TRUE(log.terminations[std::size_t(i)].Finished)
        << i << ": " << log.terminations[std::size_t(i)].ExceptionMsg;
  }
  for (int i : {0, tasks - 1})
    EXPECT_NEAR(durationOf(dir.file("out" + std::to_string(i) + ".mp4")), 1.0, 0.1);
}

// A deferred task opens its input, creates its output and makes its encoders only when it
// starts, and lets them go when it ends: a waiting queue costs a small part of one set up at
// once, and the queue converts just the same.
TEST_F(EncoderTest, DeferredTasksHoldNothingWhileTheyWaitAndConvertInTurn) {
  const int tasks = 6;
  const std::string options = " -c:v libx264 -c:a aac";
  TFFEncoder eager;
  const std::size_t eagerBefore = heapInUse();
  for (int i = 0; i < tasks; ++i) {
    TOutputOptions out;
    out.Options = options;
    ASSERT_EQ(eager.AddTask(clip), i) << eager.LastErrorMessage;
    ASSERT_EQ(eager.SetOutput(i, dir.file("eager" + std::to_string(i) + ".mp4"), &out), 0);
  }
  const std::size_t eagerCost = heapInUse() - eagerBefore;
  eager.ClearTasks();

  log.attach(encoder);
  const std::size_t before = heapInUse();
  TInputOptions in;
  in.FileName = clip;
  for (int i = 0; i < tasks; ++i) {
    TOutputOptions out;
    out.FileName = dir.file("out" + std::to_string(i) + ".mp4");
    out.Options = options;
    ASSERT_EQ(encoder.AddDeferredTask(in, out), i);
  }
  const std::size_t deferredCost = heapInUse() - before;
  EXPECT_LT(deferredCost * 10, eagerCost) << deferredCost << " against " << eagerCost;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no output before its task starts";

  encoder.StartTask(1);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  EXPECT_EQ(terminationOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, -1}));
  for (int i = 0; i < tasks; ++i) {
    EXPECT_TRUE(log.terminations[std::size_t(i)].Finished)
        << i << ": " << log.terminations[std::size_t(i)].ExceptionMsg;
    EXPECT_NEAR(durationOf(dir.file("out" + std::to_string(i) + ".mp4")), 1.0, 0.1) << i;
  }
  // the finished tasks are still in the queue, holding what they held while waiting
  EXPECT_LT((heapInUse() - before) * 10, eagerCost);
}

// A deferred task that cannot be set up ends when its turn comes, with the message its set-up
// would have given and the step that failed; the queue goes on.
TEST_F(EncoderTest, DeferredTaskThatCannotBeSetUpEndsWithTheStepAndTheMessage) {
  struct Case {
    std::string input, output, options;
    TSetupFailure step;
    std::string message; // how the exception message begins
  };
  const std::string missing = dir.file("missing.mp4");
  const std::string noFolder = dir.file("no/folder/out.mp4");
  const std::vector<Case> cases = {
      {missing, dir.file("a.mp4"), "", TSetupFailure::Input,
       missing + ": No such file or directory"},
      {clip, noFolder, "", TSetupFailure::Output, noFolder + ": No such file or directory"},
      {clip, dir.file("b.mp4"), " -b:v 500k -foo 1", TSetupFailure::Output,
       "Unrecognized option \"foo\""},
      {clip, dir.file("good.mp4"), " -c:v libx264 -c:a aac", TSetupFailure::None, ""},
  };
  for (const Case &c : cases) {
    TInputOptions in;
    in.FileName = c.input;
    TOutputOptions out;
    out.FileName = c.output;
    out.Options = c.options;
    encoder.AddDeferredTask(in, out);
  }
  log.attach(encoder);
  encoder.StartTask(1);
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  ASSERT_EQ(log.terminations.size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TTerminateInfo &info = log.terminations[i];
    EXPECT_EQ(info.SetupFailure, cases[i].step) << i;
    EXPECT_EQ(info.Finished, cases[i].step == TSetupFailure::None) << i;
    EXPECT_EQ(info.ExceptionMsg.rfind(cases[i].message, 0), 0u) << i << ": " << info.ExceptionMsg;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.mp4")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.mp4")));
  EXPECT_NEAR(durationOf(dir.file("good.mp4")), 1.0, 0.1);
}

} // namespace
} // namespace tarvo::test
