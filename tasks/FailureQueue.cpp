#include "tasks/FailureQueue.h"

namespace tarvo {

void TFailureQueue::Push(const std::string &path) {
  std::lock_guard lock(mutex_);
  names_.push_back(path);
}

std::optional<std::string> TFailureQueue::Pop() {
  std::lock_guard lock(mutex_);
  if (names_.empty())
    return std::nullopt;
  std::string oldest = std::move(names_.front());
  names_.pop_front();
  return oldest;
}

void TFailureQueue::Clear() {
  std::lock_guard lock(mutex_);
  names_.clear();
}

std::size_t TFailureQueue::Size() const {
  std::lock_guard lock(mutex_);
  return names_.size();
}

} // namespace tarvo
