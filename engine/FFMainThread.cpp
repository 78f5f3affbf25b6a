/*
 * Runs functions on the main thread on behalf of worker threads. call queues a stack-held Pending
 * record, wakes the main thread through the wakeup hook, and blocks until drain, running on the
 * main thread, has executed it. An exception thrown by the function is caught there and rethrown
 * in the worker. One mutex guards the queue, the main-thread id, the wakeup hook and each
 * Pending's done flag.
 */
#include "engine/FFMainThread.h"

#include <exception>

namespace tarvo {

namespace {
// Static initialisation runs on the thread that starts the process.
const std::thread::id processMainThread = std::this_thread::get_id();
} // namespace

// Lives on the waiting worker's stack until the main thread marks it done.
struct TMainThreadQueue::Pending {
  const std::function<void()> *call;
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

void TMainThreadQueue::call(const std::function<void()> &call) {
  // On the main thread the function runs inline; waiting for its own drain would block forever.
  if (isMainThread()) {
    call();
    return;
  }
  Pending pending;
  pending.call = &call;
  std::function<void()> wakeup;
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(&pending);
    wakeup = wakeup_;
  }
  // Wakes both drainFor waiters and, through the hook, a main loop that does not wait on arrived_.
  arrived_.notify_all();
  if (wakeup)
    wakeup();
  std::unique_lock lock(mutex_);
  pending.finished.wait(lock, [&] { return pending.done; });
  if (pending.error)
    std::rethrow_exception(pending.error);
}

int TMainThreadQueue::drain() {
  int ran = 0;
  std::unique_lock lock(mutex_);
  while (!pending_.empty()) {
    Pending *pending = pending_.front();
    pending_.pop_front();
    // The lock is released while the function runs, so other workers can queue calls meanwhile.
    lock.unlock();
    try {
      (*pending->call)();
    } catch (...) {
      pending->error = std::current_exception();
    }
    lock.lock();
    pending->done = true;
    pending->finished.notify_all();
    ++ran;
  }
  return ran;
}

// Waits up to timeout for a queued call, then drains. The result is the number of calls run, which
// is 0 when nothing arrived.
int TMainThreadQueue::drainFor(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [&] { return !pending_.empty(); });
  }
  return drain();
}

} // namespace tarvo
