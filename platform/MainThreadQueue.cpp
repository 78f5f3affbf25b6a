#include "MainThreadQueue.h"
#include "Application.h"

#include <atomic>
#include <mutex>

namespace tarvo::platform {

namespace {
std::mutex drainMutex;
std::function<void()> drainCall;
std::atomic<bool> wakePending{false};
} // namespace

void setMainThreadDrain(std::function<void()> drain) {
  std::lock_guard lock(drainMutex);
  drainCall = std::move(drain);
}

void wakeMainThread() {
  if (wakePending.exchange(true))
    return; // a drain is already on its way and will see this call too
  postCall([] {
    wakePending = false;
    std::function<void()> drain;
    {
      std::lock_guard lock(drainMutex);
      drain = drainCall;
    }
    if (drain)
      drain();
  });
}

} // namespace tarvo::platform
