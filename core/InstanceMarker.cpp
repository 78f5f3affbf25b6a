/*
 * Marks a running instance with a shared flock on a file in the given folder. It tests for a
 * marker by trying an exclusive lock, which fails while any process holds the shared one.
 */
#include "core/InstanceMarker.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/SystemHelpers.h"

namespace tarvo::app {
namespace {

std::string markerPath(const std::string &folder) {
  return AddBackslash(folder) + "QVXMutex2013";
}

} // namespace

InstanceMarker::InstanceMarker(const std::string &folder) {
  fd_ = ::open(markerPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A failed lock leaves fd_ at -1, so held() is false.
  if (fd_ >= 0 && ::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

InstanceMarker::~InstanceMarker() {
  if (fd_ >= 0)
    ::close(fd_);
}

bool InstanceMarker::isHeld(const std::string &folder) {
  const int fd = ::open(markerPath(folder).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return !free;
}

} // namespace tarvo::app
