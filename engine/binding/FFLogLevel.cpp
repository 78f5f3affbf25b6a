#include "engine/binding/FFLogLevel.h"

namespace tarvo {

const char *LogLevelName(TLogLevel level) {
  static const char *const names[] = {"Quiet",   "Panic", "Fatal",   "Error",
                                      "Warning", "Info",  "Verbose", "Debug"};
  return names[level];
}

int LogLevelToFFmpeg(TLogLevel level) {
  return static_cast<int>(level) * 8 - 8;
}

TLogLevel LogLevelFromFFmpeg(int ffmpegLevel) {
  // Negative levels round down, so every one of them (FFmpeg's quiet is -8) is llQuiet.
  if (ffmpegLevel < 0)
    return llQuiet;
  if (ffmpegLevel < 48)
    return static_cast<TLogLevel>(ffmpegLevel / 8 + 1);
  return llDebug;
}

} // namespace tarvo
