#include "cli/StopSignals.h"

#include <pthread.h>
#include <unistd.h>

namespace tarvo::cli {
namespace {

// Sent by the destructor to the watcher alone: not a stop request.
constexpr int kWatcherEnd = SIGUSR1;

} // namespace

TStopSignals::TStopSignals() {
  sigemptyset(&stopSet_);
  sigaddset(&stopSet_, SIGINT);
  sigaddset(&stopSet_, SIGTERM);
  sigaddset(&stopSet_, kWatcherEnd);
  pthread_sigmask(SIG_BLOCK, &stopSet_, nullptr);
  watcher_ = std::thread([this] { watch(); });
}

TStopSignals::~TStopSignals() {
  ending_ = true;
  pthread_kill(watcher_.native_handle(), kWatcherEnd);
  watcher_.join();
  pthread_sigmask(SIG_UNBLOCK, &stopSet_, nullptr);
}

void TStopSignals::SetFilesInProgress(std::vector<std::string> paths) {
  std::lock_guard lock(fileMutex_);
  filesInProgress_ = std::move(paths);
}

void TStopSignals::watch() {
  for (;;) {
    int received = 0;
    if (sigwait(&stopSet_, &received) != 0)
      return;
    if (received == kWatcherEnd) {
      if (ending_)
        return;
      continue;
    }
    if (int none = 0; signal_.compare_exchange_strong(none, received)) {
      requested_ = true;
      continue;
    }
    // A second signal: the user does not want to wait for the clean stop.
    std::lock_guard lock(fileMutex_);
    for (const std::string &path : filesInProgress_)
      ::unlink(path.c_str());
    ::_exit(ExitStatus(signal_));
  }
}

} // namespace tarvo::cli
