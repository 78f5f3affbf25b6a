#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tarvo::platform {

// One running instance per user and display: the first start listens on a local socket of the
// given name; a later start connects, asks the first to bring its window forward, and ends.
// Needs the platform Application to exist.
class SingleInstance {
public:
  explicit SingleInstance(std::string name);
  ~SingleInstance();
  SingleInstance(const SingleInstance &) = delete;
  SingleInstance &operator=(const SingleInstance &) = delete;

  // True when a running instance took the hand-over: this process should end with 0. Else this
  // process becomes the running instance, and onActivate runs on the main thread each time a later
  // start hands over. When the socket cannot be set up the process runs unprotected (false).
  bool activateRunningInstance(std::function<void()> onActivate);

  bool isListening() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace tarvo::platform
