/*
 * Tests the main-thread queue. A worker's call blocks until the main thread drains and runs it,
 * and an exception from the handler reaches the worker. Posted calls wait for the next drain and
 * run in order. A call made on the main thread runs at once, and the wakeup hook lets a host learn
 * that work was pushed. Every test treats the gtest thread as the one the queue counts as main.
 */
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
  // Atomic because the worker sets it while the main thread polls it.
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  // Draining in 5 ms slices serves a worker blocked inside call; without it that call would never
  // return and this loop would spin forever.
  while (!done)
    TMainThreadQueue::instance().drainFor(std::chrono::milliseconds(5));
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
    // Read only after call returns, so a true result shows the worker waited for the handler to
    // finish on the main thread.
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
    // The throwing call still counts toward drain's result of 3, its exception does not leave
    // drain, and the call after it still runs.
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
  // Zero because the inline call queued nothing.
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
  // Each push runs the hook, so three wakeups mean all three calls are queued and one drain must
  // return 3.
  while (wakeups < 3) // every worker has pushed and is waiting
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(queue.drain(), 3);
  for (std::thread &worker : workers)
    worker.join();
  // Cleared because the hook captures wakeups, which dies at the end of the test.
  queue.setWakeup(nullptr);
  EXPECT_EQ(calls, 3);
}

} // namespace
} // namespace tarvo
