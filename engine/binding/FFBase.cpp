/*
 * Gives each component its log name and its read and write timeouts, which are unlimited (0) when
 * a debugger traced the process.
 */
#include "engine/binding/FFBase.h"

#include <fstream>

namespace tarvo {

bool DebuggerAttached() {
  // Read once per process; a missing status file or TracerPid line counts as no debugger.
  static const bool attached = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("TracerPid:", 0) == 0)
        return std::stol(line.substr(10)) != 0;
    return false;
  }();
  return attached;
}

TFFBaseComponent::TFFBaseComponent(std::string logName)
    : logName_(std::move(logName)), readTimeout_(DebuggerAttached() ? 0 : DefaultTimeoutMs),
      writeTimeout_(DebuggerAttached() ? 0 : DefaultTimeoutMs) {}

} // namespace tarvo
