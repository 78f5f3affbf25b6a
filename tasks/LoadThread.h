#pragma once
// The import worker: reads one batch of added files, one after another, on a thread of its own.
// Before each file it reports a step (the import dialog counts them); Cancel stops it between
// files. When it ends, Finished is posted to the main thread; the worker never waits for it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tarvo {

class TLoadThread {
public:
  using TAddFile = std::function<void(const std::string &path, std::uint8_t device)>;

  TLoadThread(std::vector<std::string> files, std::uint8_t device, TAddFile addFile);
  // Cancels and joins the worker; a Finished not yet run is dropped.
  ~TLoadThread();
  TLoadThread(const TLoadThread &) = delete;
  TLoadThread &operator=(const TLoadThread &) = delete;

  // Worker thread: before file number index (0-based) is read.
  std::function<void(int index)> OnStep;
  // Main thread: after the last file, or after a cancel.
  std::function<void()> Finished;

  void Start();
  void Cancel() { cancel_ = true; }
  bool Ended() const { return ended_; }

private:
  void run();
  // Main thread, after the worker's last file.
  void end();

  std::vector<std::string> files_;
  std::uint8_t device_;
  TAddFile addFile_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> ended_{false};
  std::thread thread_;
};

} // namespace tarvo
