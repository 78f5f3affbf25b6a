/*
 * Hands work from other threads to the main thread through pending_, guarded by mutex_. push
 * appends and signals both arrived_ and the host's wake-up. drain takes the entries one at a time
 * and runs each with the lock released, and call waits on a Waiter that drain marks done.
 */
#include "core/MainThreadQueue.h"

#include <exception>

namespace tarvo {

namespace {
// Static initialisation runs on the thread that starts the process.
const std::thread::id processMainThread = std::this_thread::get_id();
} // namespace

// Lives on the waiting worker's stack until the main thread marks it done.
struct TMainThreadQueue::Waiter {
  std::exception_ptr error;
  bool done = false;
  std::condition_variable finished;
};

TMainThreadQueue::TMainThreadQueue() : mainThread_(processMainThread) {}

TMainThreadQueue &TMainThreadQueue::instance() {
  static TMainThreadQueue queue;
  return queue;
}

void TMainThreadQueue::setMainThread(std::thread::id id) {
  std::lock_guard lock(mutex_);
  mainThread_ = id;
}

bool TMainThreadQueue::isMainThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == mainThread_;
}

void TMainThreadQueue::setWakeup(std::function<void()> wakeup) {
  std::lock_guard lock(mutex_);
  wakeup_ = std::move(wakeup);
}

void TMainThreadQueue::push(Entry entry) {
  std::function<void()> wakeup;
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(entry));
    // The wake-up is copied and run outside the lock, so it may push or change the wake-up without
    // deadlocking on mutex_.
    wakeup = wakeup_;
  }
  arrived_.notify_all();
  if (wakeup)
    wakeup();
}

void TMainThreadQueue::call(const std::function<void()> &call) {
  if (isMainThread()) {
    call();
    return;
  }
  Waiter waiter;
  push({call, &waiter});
  std::unique_lock lock(mutex_);
  // Waiting on mutex_, which drain holds while setting done, means the notice cannot be missed
  // between the check and the wait.
  waiter.finished.wait(lock, [&] { return waiter.done; });
  if (waiter.error)
    std::rethrow_exception(waiter.error);
}

void TMainThreadQueue::post(std::function<void()> call) {
  if (isMainThread()) {
    try {
      call();
    } catch (...) {
    }
    return;
  }
  push({std::move(call), nullptr});
}

int TMainThreadQueue::drain() {
  int ran = 0;
  std::unique_lock lock(mutex_);
  while (!pending_.empty()) {
    Entry entry = std::move(pending_.front());
    pending_.pop_front();
    lock.unlock();
    std::exception_ptr error;
    try {
      entry.call();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (entry.waiter != nullptr) {
      entry.waiter->error = error;
      // Notifying before the lock is released keeps the caller from returning and destroying its
      // Waiter while finished is still in use.
      entry.waiter->done = true;
      entry.waiter->finished.notify_all();
    }
    ++ran;
  }
  return ran;
}

int TMainThreadQueue::drainFor(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // Returns as soon as something is pending or the timeout passes; drain then runs even when
    // nothing arrived, answering 0.
    arrived_.wait_for(lock, timeout, [&] { return !pending_.empty(); });
  }
  return drain();
}

} // namespace tarvo
