// Engine messages as the user reads them on a task's row and from tarvo-convert.
#include "engine/encoder/FFmpeg.h"
#include "tasks/EngineErrorText.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(EngineErrorText, NamesTheOutputAndNoOptionsOrFunctionsTheUserNeverSees) {
  TTaskItem task;
  task.OutputFile = "/o/a_(new).mp4";
  task.PartialFile = "/o/.a_(new).mp4.tarvo-1";
  struct Case {
    std::string engine, user;
  } cases[] = {
      {kNothingEncoded, "Output file is empty, nothing was encoded"},
      {"Error writing trailer: No space left on device",
       "Cannot write /o/a_(new).mp4: No space left on the disk"},
      {task.PartialFile + ": Read-only file system", "/o/a_(new).mp4: Read-only file system"},
      {"Video encoding failed", "Video encoding failed"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(InOutputTerms(task, c.engine), c.user);
}

} // namespace
} // namespace tarvo
