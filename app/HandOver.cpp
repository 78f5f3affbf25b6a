/*
 * Queues files handed to the program and adds them as Mobile-device files through the main window,
 * once no load dialog is open and the task page is not busy. Add appends to the queue and tries at
 * once. While the window is busy, a 500 ms timer calls addWaiting again. Each batch added is
 * reported on standard output.
 */
#include "app/HandOver.h"

#include "app/FrmMain.h"
#include "app/FrmTask.h"
#include "tasks/OutputProfile.h"

#include <cstdio>

namespace tarvo::app {
namespace {

constexpr int kRetryMs = 500;

} // namespace

THandedOverFiles::THandedOverFiles(TFrmMain &window)
    : window_(window), retry_([this] { addWaiting(); }) {}

void THandedOverFiles::Add(const std::vector<std::string> &files) {
  waiting_.insert(waiting_.end(), files.begin(), files.end());
  addWaiting();
}

bool THandedOverFiles::windowBusy() const {
  return window_.LoadDialog() || (window_.TaskPage() && window_.TaskPage()->Busy());
}

void THandedOverFiles::addWaiting() {
  if (waiting_.empty())
    return;
  // The window has no "free again" event for this; a timer on the main loop asks once more.
  if (windowBusy()) {
    // The isActive check keeps an Add that arrives during a wait from restarting the timer.
    if (!retry_.isActive())
      retry_.start(kRetryMs, true);
    return;
  }
  // waiting_ is emptied before AddFiles, so each queued file is handed over once.
  const std::vector<std::string> files = std::move(waiting_);
  waiting_.clear();
  std::printf("tarvo: adding %zu handed-over file(s)\n", files.size());
  std::fflush(stdout);
  window_.AddFiles(files, tasks::DeviceMobile);
  if (window_.TaskPage())
    std::printf("tarvo: %d task(s) in the list\n", window_.TaskPage()->Tasks.Count());
  std::fflush(stdout);
}

} // namespace tarvo::app
