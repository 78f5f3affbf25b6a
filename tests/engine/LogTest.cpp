/*
 * Tests the process-wide logger that receives FFmpeg's av_log output and the engine's own lines.
 * Partial calls are joined into whole lines per thread, a run of identical lines folds into a
 * repeat notice, context names prefix a line and the level drops what lies above it. On the main
 * thread, delivery makes a worker's engine line wait until handled, while an FFmpeg line from
 * another thread is queued without waiting. The fixture delivers on the logging thread and records
 * under a mutex, and Flush closes any pending repeat run so each test starts clean.
 */
#include "core/MainThreadQueue.h"
#include "engine/binding/FFApi.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/binding/FFUtils.h"

#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

struct Received {
  const TLogSource *sender;
  uint64_t threadId;
  TLogLevel level;
  std::string text;
};

// Loads avutil and records every line the process logger delivers.
class LogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(TFFLoader::Instance().Load(LibrarySet(libAVUtil)));
    TFFLogger &logger = TFFLogger::Logger();
    // Handlers then run on the thread that logs, so tests read the lines without serving the
    // queue; TearDown switches delivery back.
    logger.SetTriggerEventInMainThread(false);
    logger.SetLogLevel(llInfo);
    logger.SetOnLog([this](const TLogSource *sender, uint64_t threadId, TLogLevel level,
                           const std::string &text) {
      std::lock_guard guard(mutex_);
      received_.push_back({sender, threadId, level, text});
    });
    // Flush followed by clear discards any repeat notice left over from an earlier test.
    Flush();
    received_.clear();
  }
  void TearDown() override {
    TFFLogger::Logger().SetOnLog(nullptr);
    TFFLogger::Logger().SetTriggerEventInMainThread(true);
  }

  // Ends a repeat run, as the pipeline does after a task.
  static void Flush() {
    // A null argument for %s is what the logger takes as the end of a repeat run, as the flush
    // test below shows.
    ff::av_log(nullptr, AV_LOG_INFO, "%s", static_cast<const char *>(nullptr));
  }

  std::vector<std::string> Texts() {
    // Copies under the mutex, since a writer thread may still be appending.
    std::lock_guard guard(mutex_);
    std::vector<std::string> texts;
    for (const Received &line : received_)
      texts.push_back(line.text);
    return texts;
  }

  std::mutex mutex_;
  std::vector<Received> received_;
};

class Named : public TLogSource {
public:
  // Gives a sender other than the logger itself, so the tests can see the sender is passed
  // through.
  std::string LogName() const override { return "named"; }
};

TEST(LogLevelTest, MapsBothWays) {
  const struct {
    TLogLevel level;
    int ffmpeg;
    const char *name;
  } rows[] = {{llQuiet, -8, "Quiet"},     {llPanic, 0, "Panic"},      {llFatal, 8, "Fatal"},
              {llError, 16, "Error"},     {llWarning, 24, "Warning"}, {llInfo, 32, "Info"},
              {llVerbose, 40, "Verbose"}, {llDebug, 48, "Debug"}};
  for (const auto &row : rows) {
    EXPECT_EQ(LogLevelToFFmpeg(row.level), row.ffmpeg) << row.name;
    EXPECT_EQ(LogLevelFromFFmpeg(row.ffmpeg), row.level) << row.name;
    EXPECT_STREQ(LogLevelName(row.level), row.name);
  }
  // FFmpeg's levels step by 8; values in between map down to the level below, so 20 becomes Error,
  // 56 Debug and -100 Quiet.
  EXPECT_EQ(LogLevelFromFFmpeg(56), llDebug); // FFmpeg's trace
  EXPECT_EQ(LogLevelFromFFmpeg(-100), llQuiet);
  EXPECT_EQ(LogLevelFromFFmpeg(20), llError);
}

TEST_F(LogTest, ALineSentInThreeCallsArrivesOnce) {
  ff::av_log(nullptr, AV_LOG_INFO, "abc");
  ff::av_log(nullptr, AV_LOG_INFO, "def");
  // Nothing is delivered until a newline ends the line; the newline then completes "abcdef".
  EXPECT_TRUE(Texts().empty());
  ff::av_log(nullptr, AV_LOG_INFO, "\n");
  ASSERT_EQ(Texts(), std::vector<std::string>{"abcdef"});
  // Lines from av_log name the logger itself as sender and carry the id of the calling thread.
  EXPECT_EQ(received_[0].sender, &TFFLogger::Logger());
  EXPECT_EQ(received_[0].level, llInfo);
  EXPECT_EQ(received_[0].threadId, CurrentThreadId());
}

TEST_F(LogTest, OneCallWithSeveralLinesDeliversEachAndKeepsTheRest) {
  // The tail "thr" is held until "ee\n" completes "three", which carries the level of the
  // completing call.
  ff::av_log(nullptr, AV_LOG_WARNING, "one\ntwo\nthr");
  ff::av_log(nullptr, AV_LOG_WARNING, "ee\n");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(received_[2].level, llWarning);
}

TEST_F(LogTest, RepeatedLinesFold) {
  const struct {
    int repeats;
    std::vector<std::string> expected;
  } cases[] = {
      {4, {"same", "    Last message repeated 3 times", "other"}},
      {2, {"same", "other"}}, // a single repeat gives no notice
      {1, {"same", "other"}},
  };
  for (const auto &row : cases) {
    received_.clear();
    for (int i = 0; i < row.repeats; ++i)
      ff::av_log(nullptr, AV_LOG_INFO, "same\n");
    ff::av_log(nullptr, AV_LOG_INFO, "other\n");
    EXPECT_EQ(Texts(), row.expected) << row.repeats << " repeats";
    Flush();
  }
}

TEST_F(LogTest, AFlushDeliversThePendingRepeatNotice) {
  for (int i = 0; i < 3; ++i)
    ff::av_log(nullptr, AV_LOG_ERROR, "fail\n");
  Flush();
  // The first of three lines is delivered at once and the remaining 2 are counted in the notice
  // the flush delivers.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"fail", "    Last message repeated 2 times"}));
}

TEST_F(LogTest, ContextNamesPrefixALine) {
  // FFmpeg reads only the class and its item name from a logging context.
  struct Context {
    // av_log reads its context's first field as a pointer to an AVClass, so this one member is
    // enough.
    const AVClass *avClass;
  };
  static const AVClass testClass = [] {
    AVClass avClass{};
    avClass.class_name = "tester";
    avClass.item_name = [](void *) { return "tester"; };
    avClass.version = LIBAVUTIL_VERSION_INT;
    return avClass;
  }();
  Context context{&testClass};
  ff::av_log(&context, AV_LOG_INFO, "start ");
  ff::av_log(&context, AV_LOG_INFO, "end\n");
  ASSERT_EQ(Texts().size(), 1u);
  // The prefix has the form "[item name @ context address] ", with the address printed by %p.
  EXPECT_EQ(Texts()[0], Format("[tester @ %p] start end", static_cast<void *>(&context)));
}

TEST_F(LogTest, LinesAboveTheLevelAreDropped) {
  TFFLogger::Logger().SetLogLevel(llError);
  // llError maps to 16, so FFmpeg's own level drops the info line before the logger sees it.
  EXPECT_EQ(ff::av_log_get_level(), 16);
  ff::av_log(nullptr, AV_LOG_INFO, "hidden\n");
  ff::av_log(nullptr, AV_LOG_ERROR, "shown\n");
  Named named;
  // Engine lines sent through Log are filtered by the same level.
  TFFLogger::Logger().Log(&named, llWarning, "hidden too");
  TFFLogger::Logger().Log(&named, llError, "engine");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"shown", "engine"}));
  EXPECT_EQ(received_[1].sender, &named);
  EXPECT_EQ(received_[1].level, llError);
}

TEST_F(LogTest, ThreadsInterleavingPartialLinesNeverMix) {
  std::latch firstHalves(2), secondHalves(2);
  auto writer = [&](const char *first, const char *second) {
    ff::av_log(nullptr, AV_LOG_INFO, "%s", first);
    // Both threads hold a partial line at once, so a buffer shared between threads would mix their
    // halves.
    firstHalves.arrive_and_wait(); // both threads hold a partial line now
    ff::av_log(nullptr, AV_LOG_INFO, "%s\n", second);
    // The second latch keeps both threads alive until both have finished, so their ids cannot be
    // reused and must differ.
    secondHalves.arrive_and_wait();
  };
  std::thread a(writer, "a1-", "a2"), b(writer, "b1-", "b2");
  a.join();
  b.join();
  std::vector<std::string> texts = Texts();
  // Sorted because the order between the two threads is not fixed.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"a1-a2", "b1-b2"}));
  EXPECT_NE(received_[0].threadId, received_[1].threadId);
}

TEST_F(LogTest, AnEngineLineFromAWorkerIsHandledOnTheMainThreadWhileTheWorkerWaits) {
  TFFLogger::Logger().SetTriggerEventInMainThread(true);
  std::thread::id handlerThread;
  TFFLogger::Logger().SetOnLog([&](const TLogSource *, uint64_t, TLogLevel, const std::string &) {
    handlerThread = std::this_thread::get_id();
    // The main thread may log while a worker waits for it.
    ff::av_log(nullptr, AV_LOG_INFO, "nested\n");
  });
  Named named;
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    TFFLogger::Logger().Log(&named, llInfo, "from worker");
    returned = true;
  });
  // The worker's Log only returns after its line was handled here, so the queue is served in 10 ms
  // slices until then.
  while (!returned)
    TMainThreadQueue::instance().drainFor(std::chrono::milliseconds(10));
  worker.join();
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

// FFmpeg's own threads may log while the main thread waits for them inside an FFmpeg call.
TEST_F(LogTest, AnFFmpegLineFromAnotherThreadNeverWaitsForTheMainThread) {
  TFFLogger::Logger().SetTriggerEventInMainThread(true);
  std::vector<std::pair<std::thread::id, std::string>> handled;
  TFFLogger::Logger().SetOnLog(
      [&](const TLogSource *, uint64_t, TLogLevel, const std::string &text) {
        handled.emplace_back(std::this_thread::get_id(), text);
      });
  std::thread worker([] { ff::av_log(nullptr, AV_LOG_WARNING, "from a codec thread\n"); });
  // The FFmpeg line is queued and the thread moves on; drain then handles it on this thread and
  // returns the count, 1.
  worker.join(); // returns although nobody drained
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(TMainThreadQueue::instance().drain(), 1);
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0].first, std::this_thread::get_id());
  EXPECT_EQ(handled[0].second, "from a codec thread");
}

TEST(LoggerInstanceTest, AHostLoggerReplacesTheAutoCreatedOneAndStaysUnique) {
  TFFLogger &automatic = TFFLogger::Logger();
  EXPECT_TRUE(automatic.AutoCreated());
  {
    TFFLogger host;
    // Constructing a TFFLogger makes it the instance Logger returns; a second one throws
    // logic_error, and once the host logger is destroyed Logger returns an auto-created one again.
    EXPECT_EQ(&TFFLogger::Logger(), &host);
    EXPECT_FALSE(host.AutoCreated());
    try {
      TFFLogger second;
      ADD_FAILURE() << "a second logger was allowed";
    } catch (const std::logic_error &error) {
      EXPECT_STREQ(error.what(), "Allow creating only one instance of TFFLogger.");
    }
    EXPECT_EQ(&TFFLogger::Logger(), &host);
  }
  EXPECT_TRUE(TFFLogger::Logger().AutoCreated());
}

} // namespace
} // namespace tarvo
