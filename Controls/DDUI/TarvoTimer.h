#pragma once

// A timer that waits on a thread of its own and fires OnTimer on the user-interface thread, so
// that the waiting does not depend on the event loop's own timers. A tick that the main thread
// has not yet handled is never followed by another: a busy main thread does not build a backlog.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tarvo::ddui {

class TTarvoTimer {
public:
  TTarvoTimer();
  // Ends the thread (waking it from its wait) and waits for it.
  ~TTarvoTimer();
  TTarvoTimer(const TTarvoTimer &) = delete;
  TTarvoTimer &operator=(const TTarvoTimer &) = delete;

  // Main thread only.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // Milliseconds; changing it while enabled restarts the current wait.
  void SetInterval(int ms);
  int Interval() const;
  std::function<void(TTarvoTimer *sender)> OnTimer;

private:
  // What the main thread tells the waiting thread.
  enum TCommand { tcNone = 0, tcRestart = 1, tcSuspend = 2 };
  // Shared with the thread and with ticks still queued for the main thread; every field is
  // guarded by mutex except owner, which only the main thread reads and writes.
  struct TShared {
    std::mutex mutex;
    std::condition_variable wake;
    int interval = 1000;
    TCommand command = tcSuspend; // created suspended
    bool terminated = false;
    bool tickQueued = false;
    TTarvoTimer *owner = nullptr;
  };
  static void Run(std::shared_ptr<TShared> shared);
  static void DeliverTick(const std::weak_ptr<TShared> &weak);
  void Tell(TCommand command);

  std::shared_ptr<TShared> shared_;
  std::thread thread_;
  bool enabled_ = false;
};

} // namespace tarvo::ddui
