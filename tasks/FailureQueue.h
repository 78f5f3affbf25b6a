#pragma once
// File names waiting to be reported to the user, oldest first. The import worker pushes, the main
// thread pops one name per notice it shows.

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tarvo {

class TFailureQueue {
public:
  void Push(const std::string &path);
  // The oldest name, or none when the queue is empty.
  std::optional<std::string> Pop();
  void Clear();
  std::size_t Size() const;

private:
  mutable std::mutex mutex_;
  std::deque<std::string> names_;
};

} // namespace tarvo
