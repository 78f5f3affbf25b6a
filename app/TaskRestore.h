#pragma once
// The tasks that were waiting when the program last ended, or was killed, come back at the
// start: imported again like added files, then given their saved settings and watermark.

namespace tarvo::app {

class TFrmMain;

// Runs the import modally; a damaged file is reported on the terminal and ignored.
void RestoreWaitingTasks(TFrmMain &window);

} // namespace tarvo::app
