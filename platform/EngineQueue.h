#pragma once

namespace tarvo::platform {

// Lets the engine's worker threads run calls on the main thread: each call they queue wakes
// the event loop, which drains the engine's queue there. Call once on the main thread, after
// the Application exists.
void attachEngineQueue();

} // namespace tarvo::platform
