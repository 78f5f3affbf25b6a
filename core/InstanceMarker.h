#pragma once

#include <string>

namespace tarvo::app {

// The marker of a running instance: a lock file named "QVXMutex2013" in the user's runtime
// folder, held (shared) while the process lives. Other processes can test it.
class InstanceMarker {
public:
  explicit InstanceMarker(const std::string &folder);
  ~InstanceMarker();
  InstanceMarker(const InstanceMarker &) = delete;
  InstanceMarker &operator=(const InstanceMarker &) = delete;

  bool held() const { return fd_ >= 0; }
  // True while any process holds the marker in that folder.
  static bool isHeld(const std::string &folder);

private:
  int fd_ = -1;
};

} // namespace tarvo::app
