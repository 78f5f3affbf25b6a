/*
 * Waits on a worker thread and posts ticks to the user-interface thread. The main thread writes
 * interval and command under the shared mutex and wakes the thread; Run reacts to these. Each tick
 * carries only a weak pointer to the shared block, and owner is nulled at destruction, so a queued
 * tick after the timer is gone does nothing.
 */
#include "TarvoTimer.h"

#include "platform/Application.h"

#include <chrono>

namespace tarvo::ddui {

// The shared command starts as suspend, so no tick comes before SetEnabled(true).
TTarvoTimer::TTarvoTimer() : shared_(std::make_shared<TShared>()) {
  shared_->owner = this;
  thread_ = std::thread(Run, shared_);
}

TTarvoTimer::~TTarvoTimer() {
  shared_->owner = nullptr; // a tick still queued finds no timer
  {
    std::lock_guard lock(shared_->mutex);
    shared_->terminated = true;
  }
  shared_->wake.notify_all();
  thread_.join();
}

void TTarvoTimer::Tell(TCommand command) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->command = command;
  }
  shared_->wake.notify_all();
}

void TTarvoTimer::SetEnabled(bool on) {
  if (on == enabled_)
    return;
  enabled_ = on;
  if (on) {
    {
      std::lock_guard lock(shared_->mutex);
      // Clearing the suspend lets the thread start a full interval from now.
      shared_->command = tcNone;
    }
    shared_->wake.notify_all();
  } else {
    Tell(tcSuspend);
  }
}

void TTarvoTimer::SetInterval(int ms) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->interval = ms;
  }
  if (enabled_)
    Tell(tcRestart);
}

int TTarvoTimer::Interval() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->interval;
}

// The waiting thread: a wait of the interval, then a tick unless told otherwise; a command
// cuts the wait short: restart waits again from now, suspend waits until enabled or ended.
void TTarvoTimer::Run(std::shared_ptr<TShared> shared) {
  std::unique_lock lock(shared->mutex);
  while (!shared->terminated) {
    if (shared->command == tcSuspend) {
      shared->wake.wait(lock, [&] { return shared->terminated || shared->command != tcSuspend; });
      continue;
    }
    shared->command = tcNone;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(shared->interval);
    const bool told = shared->wake.wait_until(
        lock, deadline, [&] { return shared->terminated || shared->command != tcNone; });
    // On a command or on ending, the loop decides again. While a tick is still queued, the
    // interval passes without posting another.
    if (told || shared->tickQueued)
      continue;
    shared->tickQueued = true;
    platform::postCall([weak = std::weak_ptr<TShared>(shared)] { DeliverTick(weak); });
  }
}

void TTarvoTimer::DeliverTick(const std::weak_ptr<TShared> &weak) {
  // The block is gone once the timer and its thread have both ended.
  const std::shared_ptr<TShared> shared = weak.lock();
  if (!shared)
    return;
  {
    std::lock_guard lock(shared->mutex);
    // Cleared before OnTimer, so the next interval may queue a tick while the handler still runs.
    shared->tickQueued = false;
  }
  TTarvoTimer *timer = shared->owner;
  if (timer && timer->enabled_ && timer->OnTimer)
    timer->OnTimer(timer);
}

} // namespace tarvo::ddui
