#pragma once
// How tarvo-convert shows the progress of a task: a bar redrawn in place on a terminal, plain
// lines otherwise.

#include <cstdint>
#include <string>

namespace tarvo::cli {

struct TProgressView {
  std::string Name;
  double Fraction = 0; // 0..1
  int Fps = 0;
  double Speed = 0; // seconds of media converted per second, 0 until known
  double ElapsedSeconds = 0;
  double RemainingSeconds = -1; // -1 until it can be told
};

// "name [#######.....]  42.00%  120 fps  2.50x  elapsed 00:00:03  left 00:00:04", at most
// columns - 1 wide so that a terminal never wraps it (0: no limit): the bar narrows, then the
// name is shortened.
std::string ProgressBarLine(const TProgressView &view, int columns = 0);
// "name: 42.00% 120 fps 2.50x elapsed 00:00:03 left 00:00:04"
std::string ProgressPlainLine(const TProgressView &view);

// Remaining time from the time spent and the part done; -1 before any part is done.
double RemainingSeconds(double elapsedSeconds, double fraction);

// "HH:MM:SS" with unbounded hours; "--:--:--" for a negative time.
std::string ClockText(double seconds);

} // namespace tarvo::cli
