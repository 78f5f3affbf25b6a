/*
 * Maps the converter state, entry count and import flag to the bar's buttons, glyph and caption,
 * and to what a click does.
 */
#include "tasks/TaskBarState.h"

#include "tasks/Converter.h"

namespace tarvo {

TTaskBarState TaskBarState(std::uint8_t converterState, int entryCount, bool busy) {
  TTaskBarState bar;
  const bool running = converterState == csConverting || converterState == csPaused;
  bar.ActionEnabled = entryCount > 0;
  bar.AddEnabled = !busy;
  bar.StopEnabled = running;
  bar.FolderEnabled = !running;
  bar.CaptionColor = running ? kCaptionGrey : kCaptionBrown;
  // Paused keeps the Convert glyph but takes the Resume caption; other states keep the Convert
  // defaults.
  if (converterState == csConverting) {
    bar.ActionGlyph = kActionGlyphPause;
    bar.CaptionKey = "BtnPause";
    bar.CaptionDefault = "Pause";
  } else if (converterState == csPaused) {
    bar.CaptionKey = "BtnResume";
    bar.CaptionDefault = "Resume";
  }
  return bar;
}

TActionCommand ActionCommand(std::uint8_t converterState, int entryCount) {
  switch (converterState) {
  case csConverting:
    return TActionCommand::Pause;
  case csPaused:
    return TActionCommand::Resume;
  case csStopped:
    // Only a stopped converter with an empty list asks for files.
    return entryCount == 0 ? TActionCommand::AskForFiles : TActionCommand::Start;
  default:
    return TActionCommand::Start;
  }
}

} // namespace tarvo
