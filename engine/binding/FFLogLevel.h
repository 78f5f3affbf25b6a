#pragma once
// Log levels of the engine and their mapping to FFmpeg's numeric levels.

#include <string>

namespace tarvo {

enum TLogLevel { llQuiet, llPanic, llFatal, llError, llWarning, llInfo, llVerbose, llDebug };

// "Quiet", "Panic", ... "Debug".
const char *LogLevelName(TLogLevel level);
// llQuiet -> -8, llPanic -> 0, ... llDebug -> 48.
int LogLevelToFFmpeg(TLogLevel level);
// -8 -> llQuiet, 0 -> llPanic, 32 -> llInfo, 48 and above -> llDebug.
TLogLevel LogLevelFromFFmpeg(int ffmpegLevel);

// Anything that logs: its name tells the reader what produced a line ("decoder", "task#2").
class TLogSource {
public:
  virtual ~TLogSource() = default;
  virtual std::string LogName() const = 0;

protected:
  // A line to the process logger with this as its sender.
  void Log(TLogLevel level, const std::string &text) const;
  void LogF(TLogLevel level, const char *format, ...) const __attribute__((format(printf, 3, 4)));
};

} // namespace tarvo
