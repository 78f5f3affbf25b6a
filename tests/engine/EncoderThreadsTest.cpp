// The encoder's threads: a worker never waits for the main thread, every task reports its end
// exactly once however the host's start, pause, resume and stop fall, and the state a worker
// leaves behind can be read from other threads.

#include "tests/engine/PipelineSupport.h"
#include "tests/support/Gate.h"

#include "engine/binding/FFLog.h"
#include "engine/encoder/FFmpeg.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

namespace tarvo::test {
namespace {

class EncoderThreadsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    TMainThreadQueue::instance().setMainThread(std::this_thread::get_id());
    loadEngine();
    clipDir = new TempDir;
    shortClip = makeClip(*clipDir, "short.mp4", "testsrc2=size=64x48:rate=25:duration=0.2", "",
                         {"-c:v", "mpeg4"});
    longClip = makeClip(*clipDir, "long.mp4", "testsrc2=size=320x240:rate=25:duration=4",
                        "sine=duration=4:sample_rate=22050", {"-c:v", "mpeg4", "-c:a", "aac"});
  }
  static void TearDownTestSuite() { delete clipDir; }

  // Queues count tasks of the source, each to its own output.
  void queue(TFFEncoder &encoder, int count, const std::string &source, TOutputOptions out = {}) {
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(encoder.AddTask(source), i) << encoder.LastErrorMessage;
      out.Options = " -c:v mpeg4 -c:a aac";
      ASSERT_EQ(encoder.SetOutput(i, dir.file("out" + std::to_string(i) + ".mkv"), &out), 0)
          << encoder.LastErrorMessage;
    }
  }

  static TempDir *clipDir;
  static std::string shortClip, longClip;
  TempDir dir;
};
TempDir *EncoderThreadsTest::clipDir = nullptr;
std::string EncoderThreadsTest::shortClip, EncoderThreadsTest::longClip;

// Counts the termination notices of each task index.
std::map<int, int> noticesPerTask(const EventLog &log) {
  std::map<int, int> counts;
  for (const TTerminateInfo &info : log.terminations)
    ++counts[info.TaskIndex];
  return counts;
}

TEST_F(EncoderThreadsTest, AStalledMainThreadNeverHoldsTheWorkerBack) {
  // The summary line is the run's last step; the logger hands it over on the worker itself.
  Gate summaryLogged;
  TFFLogger &logger = TFFLogger::Logger();
  logger.SetTriggerEventInMainThread(false);
  logger.SetOnLog([&](const TLogSource *, uint64_t, TLogLevel, const std::string &text) {
    if (text.rfind("video:", 0) == 0)
      summaryLogged.pass();
  });
  TFFEncoder encoder;
  encoder.SetProgressInterval(100);
  EventLog log;
  log.attach(encoder);
  queue(encoder, 1, longClip);
  encoder.StartTask(1);
  // The main thread serves nothing until the run is over.
  const bool ranToItsEnd = summaryLogged.waitReached();
  summaryLogged.open();
  logger.SetOnLog(nullptr);
  logger.SetTriggerEventInMainThread(true);
  ASSERT_TRUE(ranToItsEnd) << "the worker waited for the main thread";
  ASSERT_TRUE(serveUntil([&] { return log.allDone(); }));
  // Only the latest report was kept while nobody served: the final one.
  ASSERT_EQ(log.progress.size(), 1u);
  EXPECT_EQ(log.progress[0].FileIndex, -1);
  EXPECT_EQ(log.progress[0].FrameNumber, countFrames(dir.file("out0.mkv")));
  EXPECT_EQ(noticesPerTask(log), (std::map<int, int>{{-1, 1}, {0, 1}}));
  EXPECT_TRUE(log.terminations[0].Finished);
}

TEST_F(EncoderThreadsTest, AStopThatMeetsTheEndOfARunGivesOneNotice) {
  for (int round = 0; round < 150; ++round) {
    EventLog log;
    {
      TFFEncoder encoder;
      log.attach(encoder);
      queue(encoder, 1, shortClip);
      encoder.StartTask(1);
      // stops keep landing while the run comes to its end
      while (!encoder.AllTerminated()) {
        encoder.Stop(false);
        TMainThreadQueue::instance().drain();
      }
      ASSERT_TRUE(serveUntil([&] { return log.allDone(); })) << "round " << round;
      encoder.ClearTasks();
    }
    ASSERT_EQ(noticesPerTask(log), (std::map<int, int>{{-1, 1}, {0, 1}})) << "round " << round;
  }
}

TEST_F(EncoderThreadsTest, TheOutcomeOfARunCanBeReadWhileItEnds) {
  // Copying video past a video hook fails the run at its start, on the worker.
  TFFmpeg task;
  task.SetStrict(true);
  ASSERT_EQ(task.AddInput(shortClip), 0) << task.LastErrorMessage;
  task.Hooks.videoOutput = [](THookInfo &) {};
  task.ParseOptions(" -c:v copy");
  ASSERT_EQ(task.SetOutput(dir.file("copy.mkv"), false), 0) << task.LastErrorMessage;
  task.Start(true);
  std::string seen;
  while (!task.Terminated()) {
    if (task.ExceptionRaised())
      seen = task.ExceptionMsg();
  }
  EXPECT_TRUE(task.ExceptionRaised());
  EXPECT_EQ(task.ExceptionMsg(),
            "-vcodec copy and VideoHook are incompatible (frames are not decoded)");
  EXPECT_TRUE(seen.empty() || seen == task.ExceptionMsg()) << seen;
}

TEST_F(EncoderThreadsTest, DestroyingTheEncoderWhileATaskRunsIsSafe) {
  std::atomic<int> hooked{0}, reports{0};
  {
    TFFEncoder encoder;
    encoder.TriggerEventInMainThread = false;
    encoder.SetProgressInterval(100);
    TOutputOptions out;
    out.FrameOutputHook = true;
    queue(encoder, 1, longClip, out);
    encoder.OnFrameOutputHook = [&](TFFEncoder *, PFrameHookInfo) {
      hooked.fetch_add(1, std::memory_order_relaxed);
    };
    encoder.OnProgress = [&](TFFEncoder *, PProgressInfo) {
      reports.fetch_add(1, std::memory_order_relaxed);
    };
    encoder.StartTask(1);
    // Relaxed on purpose: like a host that destroys the encoder, the test has no hold on what
    // the worker does meanwhile, so the sanitizer sees every handler the two threads share.
    while (hooked.load(std::memory_order_relaxed) < 10) {
    }
  }
  // the worker was stopped and joined: nothing is called any more
  const int hookedAtEnd = hooked;
  EXPECT_GE(hookedAtEnd, 10);
  EXPECT_EQ(hookedAtEnd, hooked);
}

// Rounds of the stress test; the sanitizer run in CI takes fewer.
int stressRounds() {
  const char *rounds = std::getenv("TARVO_STRESS_ROUNDS");
  return rounds ? std::atoi(rounds) : 200;
}

TEST_F(EncoderThreadsTest, StartPauseResumeAndStopAtRandomMomentsEndEachTaskOnce) {
  std::mt19937 random(20261213);
  auto chance = [&](int percent) { return int(random() % 100) < percent; };
  const int rounds = stressRounds();
  for (int round = 0; round < rounds; ++round) {
    EventLog log;
    TFFEncoder encoder;
    log.attach(encoder);
    queue(encoder, 3, shortClip);
    encoder.StartTask(1);
    const int actions = 1 + int(random() % 5);
    for (int a = 0; a < actions && !log.allDone(); ++a) {
      // a random moment: the main thread either serves its queue or stalls
      const auto moment = std::chrono::microseconds(random() % 15000);
      if (chance(50))
        serveUntil([] { return false; }, std::chrono::ceil<std::chrono::milliseconds>(moment));
      else
        std::this_thread::sleep_for(moment);
      switch (random() % 4) {
      case 0:
        encoder.Pause();
        break;
      case 1:
        encoder.Resume();
        break;
      case 2:
        encoder.Stop(false);
        break;
      default:
        encoder.Stop(true);
      }
    }
    if (encoder.Paused() && chance(50))
      encoder.Resume();
    if (encoder.Paused())
      encoder.Stop(chance(50));
    ASSERT_TRUE(serveUntil([&] { return log.allDone(); })) << "hang in round " << round;
    EXPECT_EQ(noticesPerTask(log), (std::map<int, int>{{-1, 1}, {0, 1}, {1, 1}, {2, 1}}))
        << "round " << round;
    EXPECT_EQ(log.terminations.back().TaskIndex, -1) << "round " << round;
    encoder.ClearTasks();
  }
}

} // namespace
} // namespace tarvo::test
