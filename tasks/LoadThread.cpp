/*
 * Adds each file in order on a worker thread, checking cancel_ before each one, then posts end to
 * the main-thread queue tagged with this object. The destructor cancels, joins and withdraws
 * whatever is still queued for this object.
 */
#include "tasks/LoadThread.h"

#include "core/MainThreadQueue.h"

namespace tarvo {

TLoadThread::TLoadThread(std::vector<std::string> files, std::uint8_t device, TAddFile addFile)
    : files_(std::move(files)), device_(device), addFile_(std::move(addFile)) {}

TLoadThread::~TLoadThread() {
  // Set before the join so the worker stops at the next file boundary. A file already being added
  // still runs to the end.
  cancel_ = true;
  if (thread_.joinable())
    thread_.join();
  TMainThreadQueue::instance().withdraw(this);
}

void TLoadThread::Start() {
  thread_ = std::thread([this] { run(); });
}

void TLoadThread::run() {
  for (std::size_t i = 0; i < files_.size() && !cancel_; ++i) {
    if (OnStep)
      OnStep(int(i));
    addFile_(files_[i], device_);
  }
  // Posted after a cancel too, so Finished runs whether or not every file was read.
  TMainThreadQueue::instance().post({this, nullptr, [this] { end(); }});
}

void TLoadThread::end() {
  ended_ = true;
  if (Finished)
    Finished();
}

} // namespace tarvo
