/*
 * Rewrites engine messages about a task in terms the user knows. Fixed library phrases are
 * replaced or dropped, and the hidden partial file's name becomes the output file's name.
 * FailureText adds a prefix naming the setup step that failed. Output-setup and run-time messages
 * go through the same rewording; an input-open message keeps the engine's wording.
 */
#include "tasks/EngineErrorText.h"

#include <utility>

namespace tarvo {
namespace {

// Replaces every match from left to right. The search resumes after the inserted text, so a
// replacement that contains from is not rewritten again and the loop always ends. An empty from
// would match at every position, hence the early return.
void replaceAll(std::string &text, const std::string &from, const std::string &to) {
  if (from.empty())
    return;
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

} // namespace

std::string InOutputTerms(const TTaskItem &task, std::string text) {
  const std::string writeFailed = "Cannot write " + task.OutputFile + ": ";
  // Applied in this order over the whole text, and an empty replacement deletes the phrase. Both
  // write-failure phrases become "Cannot write <output>: ".
  const std::pair<std::string, std::string> plainWords[] = {
      {". Please check error log message(reported by FFLogger) to find out more detail "
       "information.",
       ""},
      // the user chooses no start, length or frame count
      {" (check -ss / -t / -frames parameters if used)", ""},
      {"av_interleaved_write_frame(): ", writeFailed},
      {"Error writing trailer: ", writeFailed},
      {"transcode_init() error: ", "Cannot start the conversion: "},
      {"No space left on device", "No space left on the disk"},
  };
  for (const auto &[from, to] : plainWords)
    replaceAll(text, from, to);
  // The engine only ever sees the hidden file the output is written to until it is complete.
  if (!task.PartialFile.empty())
    replaceAll(text, task.PartialFile, task.OutputFile);
  return text;
}

std::string FailureText(const TTaskItem &task, const TTerminateInfo &info) {
  switch (info.SetupFailure) {
  case TSetupFailure::Input:
    return "***File open error: " + info.ExceptionMsg;
  case TSetupFailure::Output:
    return "***Cannot do convert, error: " + InOutputTerms(task, info.ExceptionMsg);
  case TSetupFailure::None:
    break;
  }
  return InOutputTerms(task, info.ExceptionMsg);
}

} // namespace tarvo
