#pragma once
// What tarvo-convert prints while it converts: each task's progress and how it ended, as a bar
// redrawn in place, as plain lines, or as one JSON object per line.

#include "cli/CommandLine.h"
#include "engine/Engine.h"

#include <chrono>
#include <functional>
#include <ostream>

namespace tarvo {
struct TTaskItem;
}

namespace tarvo::cli {

// How one task ended, taken before the task list lets go of it.
struct TTaskEnd {
  std::string Name;   // the source's file name
  std::string Source; // full paths
  std::string Output;
  bool Completed = false;
  std::string Error; // "" when it was stopped
};

class TProgressReport {
public:
  // mode: Bar, Plain or Json (not Auto). columns: the terminal's width now, 0 when unknown.
  TProgressReport(TProgressMode mode, std::ostream &out, std::ostream &err,
                  std::function<int()> columns);

  // The next task starts now: the first one, or the one after a task ended.
  void Started();
  // One progress report of the engine for a task.
  void Progress(const TTaskItem &task, const std::string &name, const TProgressInfo &info);
  void Ended(const TTaskEnd &end);

private:
  using Clock = std::chrono::steady_clock;

  TProgressMode mode_;
  std::ostream &out_;
  std::ostream &err_;
  std::function<int()> columns_;
  Clock::time_point started_ = Clock::now();
  Clock::time_point printed_; // the last plain line
  std::int64_t shownUs_ = 0;  // output time of the last report shown
  bool barShown_ = false;
};

} // namespace tarvo::cli
