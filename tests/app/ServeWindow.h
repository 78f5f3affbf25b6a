#pragma once
// Serving a real window and the engine's queue from a test until a condition holds.

#include "core/MainThreadQueue.h"
#include "platform/Application.h"

#include <chrono>
#include <functional>

namespace tarvo::app {

// False when the limit passed first (the limit only guards against a hang).
inline bool serveWindowUntil(const std::function<bool()> &done,
                             std::chrono::milliseconds limit = std::chrono::seconds(120)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    platform::Application::processEvents();
    TMainThreadQueue::instance().serveUntil([] { return false; }, std::chrono::milliseconds(10));
  }
  return true;
}

} // namespace tarvo::app
