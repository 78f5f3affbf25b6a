#pragma once

#include <chrono>
#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tarvo::test {

// A started program (no shell) whose standard output and error are read as one stream; killed
// on destruction if it still runs.
class RunningProcess {
public:
  explicit RunningProcess(const std::vector<std::string> &argv);
  ~RunningProcess();
  RunningProcess(const RunningProcess &) = delete;
  RunningProcess &operator=(const RunningProcess &) = delete;

  // Reads until the output holds the text; false after the timeout or at the end of the output.
  bool waitFor(const std::string &text, std::chrono::seconds timeout = std::chrono::seconds(20));
  // Sends the signal and waits; the exit code, or -1 when it did not exit normally.
  int stop(int signal);

  const std::string &output() const { return output_; }

private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

} // namespace tarvo::test
