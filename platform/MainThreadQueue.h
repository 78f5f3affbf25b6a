#pragma once

// The bridge between the engine's main-thread call queue and the event loop: the engine's
// wake-up hook calls wakeMainThread from a worker; the loop then runs the drain once, however
// many wake-ups arrived meanwhile.

#include <functional>

namespace tarvo::platform {

// Set once on the main thread; the drain runs on the main thread.
void setMainThreadDrain(std::function<void()> drain);
// Safe from any thread.
void wakeMainThread();

} // namespace tarvo::platform
