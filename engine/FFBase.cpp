/*
 * Shared behaviour of the engine's components: the log name and the read and write timeouts are
 * set at construction, and log calls go to the process-wide TFFLogger with the component as their
 * source.
 */
#include "engine/FFBase.h"

#include "engine/FFLog.h"
#include "engine/FFUtils.h"

#include <cstdarg>
#include <fstream>

namespace tarvo {

bool DebuggerAttached() {
  // Computed once on the first call and then cached. A nonzero TracerPid in /proc/self/status
  // means a tracer is attached; when the file is unreadable, the answer is false.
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

void TFFBaseComponent::Log(TLogLevel level, const std::string &text) const {
  TFFLogger::Logger().Log(this, level, text);
}

// Formats printf-style with FormatV and closes the argument list before forwarding the text to
// Log.
void TFFBaseComponent::LogF(TLogLevel level, const char *format, ...) const {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  Log(level, text);
}

} // namespace tarvo
