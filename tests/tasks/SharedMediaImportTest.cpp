// Importing real-world media made by other projects: odd sizes, rotation, VFR, damaged files.
#include "tasks/TaskControl.h"
#include "tests/tasks/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(SharedMediaImport, EveryFileBecomesATaskOrAReportedFailure) {
  std::error_code ec;
  // Skipped when the shared media folder is absent, so the suite still runs without it.
  if (!fs::is_directory(TARVO_SHARED_MEDIA, ec))
    GTEST_SKIP() << "no shared media at " << TARVO_SHARED_MEDIA;
  std::vector<std::string> files;
  for (const auto &entry : fs::directory_iterator(TARVO_SHARED_MEDIA))
    if (entry.is_regular_file())
      files.push_back(entry.path().string());
  // Sorted so the files are imported in the same order on every run.
  std::sort(files.begin(), files.end());

  TTaskList list;
  TConverter converter;
  app::Settings settings;
  app::OutputList outputs;
  std::atomic<int> addFailures{0}, thumbFailures{0};
  bool ended = false;
  TTaskControlHost host;
  host.PostAddFailed = [&] { ++addFailures; };
  host.PostThumbFailed = [&] { ++thumbFailures; };
  host.ImportEnded = [&] { ended = true; };
  TTaskControl control(list, converter, settings, outputs, host);
  // Imports with device 2 (PC), which every added task must then carry.
  ASSERT_TRUE(control.BeginImport(files, 2));
  ASSERT_TRUE(test::serveUntil([&] { return ended; }, 600s));
  // Each file either becomes a task or is counted once as an add failure.
  EXPECT_EQ(list.Count() + addFailures, int(files.size()));
  EXPECT_GT(list.Count(), 0);
  // A task whose video gives no picture stays, with the default thumbnail and a notice.
  int withoutThumbnail = 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TTaskItem &task = list.Task(i);
    EXPECT_GT(task.Source.VideoStreams, 0) << task.Source.FileName;
    EXPECT_EQ(task.Device, 2);
    // A task with no picture keeps an empty thumbnail and must match one thumbnail failure notice;
    // the others are 120 pixels wide.
    if (task.Thumbnail.empty())
      ++withoutThumbnail;
    else
      EXPECT_EQ(task.Thumbnail.width, 120) << task.Source.FileName;
  }
  EXPECT_EQ(withoutThumbnail, thumbFailures);
}

} // namespace
} // namespace tarvo
