#pragma once
// The one queue through which other threads reach the main thread.
//
// Workers post events and go on: the host drains the queue from its event loop and runs them in
// the order they were posted. An event that names a key stands for a state of which only the
// latest matters (a progress report): posting it replaces a pending event of the same sender and
// key in place. Threads that need an answer call and wait; an engine or import worker
// never does. The platform layer sets a wake-up that posts to the Qt loop; a command line or a
// test serves the queue with serveUntil, the one way for the main thread to wait for something.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tarvo {

class TMainThreadQueue {
public:
  struct TEvent {
    const void *sender = nullptr; // withdraw(sender) drops what it left pending
    const void *key = nullptr;    // non-null: only the latest event of this sender and key counts
    std::function<void()> deliver;
  };

  static TMainThreadQueue &instance();

  // The main thread is the thread that started the process unless the host names another.
  void setMainThread(std::thread::id id);
  bool isMainThread() const;

  // Runs call on the main thread and waits for it; on the main thread it runs directly. An
  // exception the call raises is rethrown in the caller.
  void call(const std::function<void()> &call);
  // Queues call for the main thread without waiting (on the main thread it runs directly).
  // Exceptions it raises are dropped.
  void post(std::function<void()> call);
  // Queues an event, from any thread, the main thread included: it runs at a later drain, never
  // inside the code that posted it. Exceptions it raises are dropped.
  void post(TEvent event);
  // Drops the pending events of a sender that is going away.
  void withdraw(const void *sender);

  // Called (on the pushing thread) after each push; the host wakes its event loop here.
  void setWakeup(std::function<void()> wakeup);

  // Runs every pending call and event on the calling (main) thread; answers how many ran.
  int drain();
  // Main thread: serves the queue until done() holds, checking it after every drain and after
  // every wake(); false when the limit passed first.
  bool serveUntil(const std::function<bool()> &done,
                  std::optional<std::chrono::milliseconds> limit = std::nullopt);
  // Any thread: a state a serveUntil condition reads has changed.
  void wake();

private:
  struct Waiter;
  struct Entry {
    std::function<void()> call;
    Waiter *waiter = nullptr; // the caller waiting for it; none for a posted call or event
    const void *sender = nullptr;
    const void *key = nullptr;
  };
  TMainThreadQueue();
  void push(Entry entry);
  // Under mutex_: the pending event a keyed event replaces, if any.
  Entry *pendingWithKey(const void *sender, const void *key);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Entry> pending_;
  std::uint64_t wakes_ = 0;
  std::function<void()> wakeup_;
  std::thread::id mainThread_;
};

} // namespace tarvo
