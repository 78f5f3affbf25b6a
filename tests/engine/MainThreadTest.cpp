#include "core/MainThreadQueue.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

// Drains on this (the main) thread until the worker is done.
void RunWorker(const std::function<void()> &work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
    TMainThreadQueue::instance().wake();
  });
  TMainThreadQueue::instance().serveUntil([&] { return done.load(); });
  worker.join();
}

TEST(MainThreadQueueTest, AWorkerCallRunsOnTheMainThreadAndTheWorkerWaits) {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  EXPECT_TRUE(queue.isMainThread());
  std::thread::id ranOn;
  bool sawResultInWorker = false;
  RunWorker([&] {
    EXPECT_FALSE(queue.isMainThread());
    int value = 0;
    queue.call([&] {
      ranOn = std::this_thread::get_id();
      value = 42;
    });
    sawResultInWorker = value == 42;
  });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(sawResultInWorker);
}

TEST(MainThreadQueueTest, AnExceptionReachesTheWorker) {
  std::string caught;
  RunWorker([&] {
    try {
      TMainThreadQueue::instance().call([] { throw std::runtime_error("handler failed"); });
    } catch (const std::runtime_error &error) {
      caught = error.what();
    }
  });
  EXPECT_EQ(caught, "handler failed");
}

TEST(MainThreadQueueTest, APostedCallRunsAtTheNextDrainInOrder) {
  std::vector<int> order;
  std::thread worker([&] {
    TMainThreadQueue::instance().post([&] { order.push_back(1); });
    TMainThreadQueue::instance().post([] { throw std::runtime_error("dropped"); });
    TMainThreadQueue::instance().post([&] { order.push_back(2); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(TMainThreadQueue::instance().drain(), 3);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainThreadQueueTest, OnTheMainThreadACallRunsAtOnce) {
  bool ran = false;
  TMainThreadQueue::instance().call([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(TMainThreadQueue::instance().drain(), 0);
}

TEST(MainThreadQueueTest, ThePushWakesTheHostAndOneDrainServesEveryWaitingWorker) {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  std::atomic<int> wakeups{0};
  queue.setWakeup([&] { ++wakeups; });
  std::atomic<int> calls{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 3; ++i)
    workers.emplace_back([&] { queue.call([&] { ++calls; }); });
  while (wakeups < 3) // every worker has pushed and is waiting
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(queue.drain(), 3);
  for (std::thread &worker : workers)
    worker.join();
  queue.setWakeup(nullptr);
  EXPECT_EQ(calls, 3);
}

TEST(MainThreadQueueTest, EventsRunInOrderAndOnlyTheLatestOfAKeyIsKept) {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  int sender = 0, other = 0, progressKey = 0;
  std::vector<std::string> ran;
  auto event = [&](const void *from, const void *key, std::string name) {
    return TMainThreadQueue::TEvent{from, key, [&ran, name] { ran.push_back(name); }};
  };
  queue.post(event(&sender, &progressKey, "progress 1"));
  queue.post(event(&sender, nullptr, "end"));
  queue.post(event(&other, &progressKey, "other's progress"));
  queue.post(event(&sender, &progressKey, "progress 2")); // replaces progress 1 in its place
  EXPECT_TRUE(ran.empty()) << "posted on the main thread, an event waits for the drain";
  EXPECT_EQ(queue.drain(), 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"progress 2", "end", "other's progress"}));
}

TEST(MainThreadQueueTest, AWithdrawnSenderLeavesNothingBehind) {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  int gone = 0, staying = 0;
  std::vector<int> ran;
  queue.post({&gone, nullptr, [&] { ran.push_back(1); }});
  queue.post({&staying, nullptr, [&] { ran.push_back(2); }});
  queue.post({&gone, &gone, [&] { ran.push_back(3); }});
  queue.withdraw(&gone);
  EXPECT_EQ(queue.drain(), 1);
  EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(MainThreadQueueTest, ServeUntilWakesForEventsAndForWakeAndKeepsItsLimit) {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  EXPECT_FALSE(queue.serveUntil([] { return false; }, std::chrono::milliseconds(20)));
  std::atomic<int> stage{0};
  bool served = false;
  std::thread worker([&] {
    queue.post({&stage, nullptr, [&] { served = true; }}); // an event
    stage = 1;
    queue.wake(); // a state change with no event
  });
  EXPECT_TRUE(queue.serveUntil([&] { return stage == 1 && served; }));
  worker.join();
}

} // namespace
} // namespace tarvo
