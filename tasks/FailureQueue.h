#pragma once
// Files waiting to be reported to the user with the reason, oldest first. The import worker
// pushes, the main thread pops one per notice it shows.

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace tarvo {

struct TFailedFile {
  std::string Path;
  std::string Reason; // empty when there is nothing to add to the notice

  // The notice's text after its opening words, which end without a space ("Can't add File:").
  std::string Notice(const std::string &opening) const;
  bool operator==(const TFailedFile &) const = default;
};

class TFailureQueue {
public:
  void Push(TFailedFile file);
  // The oldest file, or none when the queue is empty.
  std::optional<TFailedFile> Pop();
  void Clear();
  std::size_t Size() const;

private:
  mutable std::mutex mutex_;
  std::deque<TFailedFile> files_;
};

} // namespace tarvo
