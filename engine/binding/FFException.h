#pragma once
// The exception engine components raise for failures that end a call or a task run.

#include <stdexcept>
#include <string>

namespace tarvo {

class FFmpegException : public std::runtime_error {
public:
  explicit FFmpegException(const std::string &message) : std::runtime_error(message) {}
};

} // namespace tarvo
