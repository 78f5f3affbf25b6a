#pragma once
// Calls from worker threads to the main thread.
//
// A worker pushes a call and waits until the main thread has run it; an exception the call raises
// is rethrown in the worker. The host drains the queue from its event loop: the platform layer sets
// a wake-up callback that posts an event to the Qt loop, a command line or a test drains in its own
// loop. A call made on the main thread runs at once. A main-thread wait for a worker must keep
// draining (see drainFor), or a worker that marshals a call will wait forever.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tarvo {

class TMainThreadQueue {
public:
  static TMainThreadQueue &instance();

  // The main thread is the thread that started the process unless the host names another.
  void setMainThread(std::thread::id id);
  bool isMainThread() const;

  // Runs call on the main thread and waits for it; on the main thread it runs directly.
  void call(const std::function<void()> &call);
  // Queues call for the main thread without waiting (on the main thread it runs directly); for
  // threads that must never block on the main thread. Exceptions it raises are dropped.
  void post(std::function<void()> call);

  // Called (on the pushing thread) after each push; the host wakes its event loop here.
  void setWakeup(std::function<void()> wakeup);

  // Runs every pending call on the calling (main) thread; answers how many ran.
  int drain();
  // Waits up to timeout for a call to arrive, then drains; for loops without an event loop.
  int drainFor(std::chrono::milliseconds timeout);

private:
  struct Waiter;
  struct Entry {
    std::function<void()> call;
    Waiter *waiter; // nullptr for a posted call
  };
  TMainThreadQueue();
  void push(Entry entry);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Entry> pending_;
  std::function<void()> wakeup_;
  std::thread::id mainThread_;
};

} // namespace tarvo
