#pragma once
// Ctrl+C (SIGINT) and SIGTERM for a command-line run. No handler runs: the signals are blocked in
// every thread and taken by a thread of their own with sigwait, so reacting to them may do any
// work. The first asks the run to stop cleanly; a second removes the file being written and ends
// the process at once.

#include <atomic>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::cli {

class TStopSignals {
public:
  // Must be made before any other thread starts, so that every thread inherits the blocked
  // signals.
  TStopSignals();
  ~TStopSignals();
  TStopSignals(const TStopSignals &) = delete;
  TStopSignals &operator=(const TStopSignals &) = delete;

  // Set by the first stop signal; read by the run's loop.
  const std::atomic<bool> &Requested() const { return requested_; }
  // The first stop signal's number, 0 before one came.
  int Signal() const { return signal_; }

  // The files removed when a second signal ends the process. Any thread.
  void SetFilesInProgress(std::vector<std::string> paths);

  // Exit status for a run ended by a stop signal: 128 + its number.
  static int ExitStatus(int signal) { return 128 + signal; }

private:
  void watch();

  sigset_t stopSet_{};
  std::atomic<bool> requested_{false};
  std::atomic<int> signal_{0};
  std::atomic<bool> ending_{false};
  std::mutex fileMutex_;
  std::vector<std::string> filesInProgress_; // guarded by fileMutex_
  std::thread watcher_;
};

} // namespace tarvo::cli
