/*
 * Connects the core main-thread queue to the platform event loop. It records the calling thread as
 * the main thread, so it must run on that thread, and it installs the drain and wake-up hooks.
 */
#include "EngineQueue.h"
#include "MainThreadQueue.h"

#include "core/MainThreadQueue.h"

#include <thread>

namespace tarvo::platform {

void attachEngineQueue() {
  TMainThreadQueue &queue = TMainThreadQueue::instance();
  queue.setMainThread(std::this_thread::get_id());
  setMainThreadDrain([] { TMainThreadQueue::instance().drain(); });
  queue.setWakeup(&wakeMainThread);
}

} // namespace tarvo::platform
