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
    if (Entry *older = entry.key ? pendingWithKey(entry.sender, entry.key) : nullptr) {
      older->call = std::move(entry.call);
      return; // already announced
    }
    pending_.push_back(std::move(entry));
    wakeup = wakeup_;
  }
  arrived_.notify_all();
  if (wakeup)
    wakeup();
}

TMainThreadQueue::Entry *TMainThreadQueue::pendingWithKey(const void *sender, const void *key) {
  for (Entry &entry : pending_)
    if (entry.sender == sender && entry.key == key)
      return &entry;
  return nullptr;
}

void TMainThreadQueue::call(const std::function<void()> &call) {
  if (isMainThread()) {
    call();
    return;
  }
  Waiter waiter;
  push({call, &waiter});
  std::unique_lock lock(mutex_);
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
  push({std::move(call)});
}

void TMainThreadQueue::post(TEvent event) {
  push({std::move(event.deliver), nullptr, event.sender, event.key});
}

void TMainThreadQueue::withdraw(const void *sender) {
  std::lock_guard lock(mutex_);
  std::erase_if(pending_, [&](const Entry &entry) { return entry.sender == sender; });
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
      entry.waiter->done = true;
      entry.waiter->finished.notify_all();
    }
    ++ran;
  }
  return ran;
}

bool TMainThreadQueue::serveUntil(const std::function<bool()> &done,
                                  std::optional<std::chrono::milliseconds> limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit.value_or(std::chrono::hours(0));
  for (;;) {
    drain();
    std::unique_lock lock(mutex_);
    const std::uint64_t wakes = wakes_;
    lock.unlock();
    // A wake() after this check changes wakes_, so the wait below cannot miss it.
    if (done())
      return true;
    lock.lock();
    auto changed = [&] { return !pending_.empty() || wakes_ != wakes; };
    if (!limit)
      arrived_.wait(lock, changed);
    else if (!arrived_.wait_until(lock, deadline, changed))
      return false;
  }
}

void TMainThreadQueue::wake() {
  {
    std::lock_guard lock(mutex_);
    ++wakes_;
  }
  arrived_.notify_all();
}

} // namespace tarvo
