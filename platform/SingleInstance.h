#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::platform {

// One running instance per user and display: the first start listens on a local socket of the
// given name; a later start connects, hands over the files it was given (or only asks the first
// to bring its window forward), and ends. Needs the platform Application to exist.
class SingleInstance {
public:
  explicit SingleInstance(std::string name);
  ~SingleInstance();
  SingleInstance(const SingleInstance &) = delete;
  SingleInstance &operator=(const SingleInstance &) = delete;

  using Request = std::function<void(std::vector<std::string> files)>;

  // True when a running instance took the files: this process should end with 0. Else this
  // process becomes the running instance, and onRequest runs on the main thread's loop for each
  // later start, after that start has been answered. When the socket cannot be set up the
  // process runs unprotected (false).
  bool activateRunningInstance(const std::vector<std::string> &files, Request onRequest);

  bool isListening() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace tarvo::platform
