/*
 * A FIFO of failed files behind one mutex. Every operation, including Size, takes the lock, so a
 * push on one thread and a pop on another never see a deque half changed.
 */
#include "tasks/FailureQueue.h"

namespace tarvo {

std::string TFailedFile::Notice(const std::string &opening) const {
  // The reason is added only when there is one: opening "Can't add File:" with {"/a.avi", "no
  // video"} gives "Can't add File:/a.avi (no video)".
  return opening + Path + (Reason.empty() ? "" : " (" + Reason + ")");
}

void TFailureQueue::Push(TFailedFile file) {
  std::lock_guard lock(mutex_);
  files_.push_back(std::move(file));
}

std::optional<TFailedFile> TFailureQueue::Pop() {
  std::lock_guard lock(mutex_);
  if (files_.empty())
    return std::nullopt;
  TFailedFile oldest = std::move(files_.front());
  files_.pop_front();
  return oldest;
}

void TFailureQueue::Clear() {
  std::lock_guard lock(mutex_);
  files_.clear();
}

std::size_t TFailureQueue::Size() const {
  std::lock_guard lock(mutex_);
  return files_.size();
}

} // namespace tarvo
