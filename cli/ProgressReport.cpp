/*
 * Turns the engine's progress reports and task endings into output in one of three modes, timing
 * each task from Started. Progress derives the fraction, speed and remaining time, and drops
 * reports whose time goes back. Ended closes a drawn bar and prints the outcome. It then calls
 * Started itself, so the next task's clock and state begin afresh.
 */
#include "cli/ProgressReport.h"

#include "cli/JsonLine.h"
#include "cli/ProgressLine.h"
#include "tasks/ProgressText.h"
#include "tasks/TaskItem.h"

namespace tarvo::cli {
namespace {

constexpr auto kPlainLineInterval = std::chrono::seconds(1);

double seconds(std::int64_t microseconds) {
  return double(microseconds) / 1e6;
}

} // namespace

TProgressReport::TProgressReport(TProgressMode mode, std::ostream &out, std::ostream &err,
                                 std::function<int()> columns)
    : mode_(mode), out_(out), err_(err), columns_(std::move(columns)) {}

void TProgressReport::Started() {
  started_ = Clock::now();
  printed_ = {};
  shownUs_ = 0;
}

void TProgressReport::Progress(const TTaskItem &task, const std::string &name,
                               const TProgressInfo &info) {
  const Clock::time_point now = Clock::now();
  // A negative FileIndex marks a task's last report, which is never dropped as stale and always
  // printed.
  const bool final = info.FileIndex < 0;
  // Readers are promised a time that never goes back; a report behind the last one shown is
  // stale (the engine's flush can report before its streams' positions are final).
  if (!final && info.CurrentDuration < shownUs_)
    return;
  shownUs_ = info.CurrentDuration;
  TProgressView view;
  view.Name = name;
  view.Fraction = ProgressFraction(info.CurrentDuration, info.TotalDuration);
  view.Fps = info.FPS;
  view.ElapsedSeconds = std::chrono::duration<double>(now - started_).count();
  // Media time over wall time: 10 s of output after 4 s gives 2.50x.
  view.Speed = view.ElapsedSeconds > 0 ? seconds(info.CurrentDuration) / view.ElapsedSeconds : 0;
  view.RemainingSeconds = RemainingSeconds(view.ElapsedSeconds, view.Fraction);
  switch (mode_) {
  case TProgressMode::Json:
    out_ << TJsonLine()
                .Add("event", "progress")
                .Add("file", task.Source.FileName)
                .Add("output", task.OutputFile)
                .Add("percent", view.Fraction * 100, 2)
                .Add("time", seconds(info.CurrentDuration), 3)
                .Add("duration", seconds(info.TotalDuration), 3, true)
                .Add("fps", std::int64_t(info.FPS))
                .Add("speed", view.Speed, 2)
                .Add("size", std::int64_t(info.CurrentSize))
                .Add("elapsed", view.ElapsedSeconds, 3)
                .Add("remaining", view.RemainingSeconds, 3, true)
                .Add("final", final)
                .Text()
         << "\n"
         << std::flush;
    break;
  case TProgressMode::Bar:
    // "\x1b[K" clears what a longer earlier line left to the right.
    out_ << "\r" << ProgressBarLine(view, columns_ ? columns_() : 0) << "\x1b[K" << std::flush;
    barShown_ = true;
    break;
  default:
    // Plain lines come at most once a second, except the final one.
    if (final || now - printed_ >= kPlainLineInterval) {
      out_ << ProgressPlainLine(view) << "\n" << std::flush;
      printed_ = now;
    }
  }
}

void TProgressReport::Ended(const TTaskEnd &end) {
  // A bar leaves the cursor on its own line; the line end keeps the outcome from being drawn over
  // it.
  if (barShown_)
    out_ << "\n";
  barShown_ = false;
  if (mode_ == TProgressMode::Json) {
    TJsonLine line;
    line.Add("event", "end")
        .Add("file", end.Source)
        .Add("output", end.Output)
        .Add("status", end.Completed       ? "converted"
                       : end.Error.empty() ? "stopped"
                                           : "failed");
    if (!end.Error.empty())
      line.Add("error", end.Error);
    out_ << line.Text() << "\n" << std::flush;
  } else if (end.Completed) {
    out_ << end.Name << ": converted to " << end.Output << "\n" << std::flush;
  }
  if (!end.Completed)
    err_ << "tarvo-convert: " << end.Name << ": " << (end.Error.empty() ? "stopped" : end.Error)
         << "\n";
  // Resets the clock, the plain-line timer and the shown time for the next task, whose output time
  // starts again from 0.
  Started();
}

} // namespace tarvo::cli
