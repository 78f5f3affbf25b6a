#pragma once
// Holding a worker thread at a point a test chooses, without sleeps: the worker calls pass() and
// stays there until the test opens the gate; the test learns that it has arrived through
// waitReached(). A gate that is open lets every later pass() through at once.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarvo::test {

class Gate {
public:
  // Worker: arrives and waits until the gate is open.
  void pass() {
    std::unique_lock lock(mutex_);
    ++arrivals_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }

  // Test: waits until arrivals threads have come to the gate; false when the limit passed first
  // (the limit only guards against a hang).
  bool waitReached(int arrivals = 1, std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return arrivals_ >= arrivals; });
  }

  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

  int arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int arrivals_ = 0;
  bool open_ = false;
};

} // namespace tarvo::test
