#pragma once
// Helpers for tests that run the real engine on media generated at test time.

#include "core/MainThreadQueue.h"
#include "tests/support/Process.h"

#include <chrono>
#include <functional>
#include <string>

namespace tarvo::test {

// A small H.264 + AAC clip from lavfi sources.
inline bool makeClip(const std::string &path, double seconds, const std::string &size = "160x120",
                     int rate = 15) {
  std::string d = std::to_string(seconds);
  return runFfmpeg({"-f", "lavfi", "-i",
                    "testsrc2=size=" + size + ":rate=" + std::to_string(rate) + ":duration=" + d,
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=" + d,
                    "-c:v", "libx264", "-preset", "ultrafast", "-g", "10", "-c:a", "aac",
                    "-shortest", path})
             .exitCode == 0;
}

// Serves the engine's main-thread calls until done() holds or the time is up.
inline bool serveUntil(const std::function<bool()> &done, std::chrono::seconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    TMainThreadQueue::instance().drainFor(std::chrono::milliseconds(20));
  }
  return true;
}

} // namespace tarvo::test
