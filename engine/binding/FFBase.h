#pragma once
// The common base of the engine components: identity for logging and the I/O timeouts.

#include "engine/binding/FFLogLevel.h"

#include <string>

namespace tarvo {

// Whether a debugger traced the process when first asked; the answer is kept for the process.
bool DebuggerAttached();

class TFFBaseComponent : public TLogSource {
public:
  // A debugger stops the process at will, so timeouts would fire spuriously: none by default then.
  static constexpr int DefaultTimeoutMs = 30000;

  explicit TFFBaseComponent(std::string logName);
  ~TFFBaseComponent() override = default;

  std::string LogName() const override { return logName_; }

  const std::string &About() const { return about_; }
  void SetAbout(const std::string &about) { about_ = about; }
  const std::string &Version() const { return version_; }

  // Milliseconds a blocking read or write may take; 0 or less waits without limit.
  int ReadTimeout() const { return readTimeout_; }
  void SetReadTimeout(int ms) { readTimeout_ = ms; }
  int WriteTimeout() const { return writeTimeout_; }
  void SetWriteTimeout(int ms) { writeTimeout_ = ms; }

private:
  std::string logName_;
  std::string about_;
  const std::string version_ = "5.0";
  int readTimeout_;
  int writeTimeout_;
};

} // namespace tarvo
