// The waiting tasks kept between runs: what is written, when, and what a damaged file gives.
#include "tasks/TaskStore.h"
#include "media/PictureFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarvo {
namespace {

// Uses the mobile device's default profile, so plain tasks differ only in their source.
TSavedTask plainTask(const std::string &source) {
  TSavedTask task;
  task.Source = source;
  tasks::ApplyDeviceDefaults(task.Profile, tasks::DeviceMobile);
  return task;
}

// One task of each kind that matters: odd bytes in names, changed settings, a watermark.
std::vector<TSavedTask> sampleTasks() {
  // The name holds a percent sign, a newline, a carriage return, control bytes, a high byte and a
  // non-ASCII letter, and all of them must survive the %-escaped text.
  TSavedTask odd = plainTask("/v/100%\nline\r\x01\x7f\xff é.mp4");
  TSavedTask changed = plainTask("/v/b.mkv");
  changed.Profile.Device = tasks::DevicePC;
  changed.Profile.Format = tasks::FormatWebM;
  changed.Profile.FrameSize = 3;
  changed.Profile.Volume = -1; // an index the dialog could not show is written back as -1
  changed.FrameSizeText = "480x320 HVGA (3:2)";
  changed.Watermark = 1;
  changed.WatermarkFile = "/w/logo %20.png";
  changed.WatermarkPos = {-4, 17};
  return {odd, changed, plainTask("/v/c.avi")};
}

// Compares field by field the profile values and watermark settings the file keeps, stopping early
// if the counts differ.
void expectSame(const std::vector<TSavedTask> &a, const std::vector<TSavedTask> &b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Source, b[i].Source);
    EXPECT_EQ(a[i].Profile.Device, b[i].Profile.Device);
    EXPECT_EQ(a[i].Profile.Format, b[i].Profile.Format);
    EXPECT_EQ(a[i].Profile.FrameSize, b[i].Profile.FrameSize);
    EXPECT_EQ(a[i].Profile.Volume, b[i].Profile.Volume);
    EXPECT_EQ(a[i].Profile.AudioCodec, b[i].Profile.AudioCodec);
    EXPECT_EQ(a[i].FrameSizeText, b[i].FrameSizeText);
    EXPECT_EQ(a[i].Watermark, b[i].Watermark);
    EXPECT_EQ(a[i].WatermarkFile, b[i].WatermarkFile);
    EXPECT_EQ(a[i].WatermarkPos.X, b[i].WatermarkPos.X);
    EXPECT_EQ(a[i].WatermarkPos.Y, b[i].WatermarkPos.Y);
  }
}

TEST(SavedTasks, WhatIsWrittenReadsBackTheSame) {
  // Both a list of three tasks and an empty list must read back with no problem.
  for (const auto &tasks : {sampleTasks(), std::vector<TSavedTask>{}}) {
    const TSavedTasksRead read = DecodeSavedTasks(EncodeSavedTasks(tasks));
    EXPECT_EQ(read.Problem, "");
    expectSame(read.Tasks, tasks);
  }
}

TEST(SavedTasks, AFileCutShortAnywhereIsRefusedWhole) {
  const std::string whole = EncodeSavedTasks(sampleTasks());
  // Every prefix is tried, from the empty string up to one byte short of the whole. Each must
  // report a problem and give no tasks, so a partly written file never yields a partial list.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const TSavedTasksRead read = DecodeSavedTasks(whole.substr(0, length));
    EXPECT_NE(read.Problem, "") << length;
    EXPECT_TRUE(read.Tasks.empty()) << length;
  }
}

TEST(SavedTasks, DamagedValuesAreRefusedWithTheirLine) {
  const std::string whole = EncodeSavedTasks({plainTask("/v/a.mp4")});
  // Replaces the first occurrence of the text, so each case damages exactly one spot in a one-task
  // file.
  auto replaced = [&whole](const std::string &from, const std::string &to) {
    std::string text = whole;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    std::string text, problem;
  } cases[] = {
      {replaced("device=0", "device=3"), "line 4: a bad number"},
      {replaced("format=0", "format=9"), "line 5: a bad number"},
      {replaced("framesize=", "framesize=x"), "line 7: a bad number"},
      {replaced("framesize=", "frame_size="), "line 7: \"framesize=\" expected"},
      {replaced("source=/v/a.mp4", "source=/v/%G1.mp4"), "line 3: a damaged % escape"},
      {replaced("source=/v/a.mp4", "source=/v/a%2"), "line 3: a damaged % escape"},
      {replaced("end 1", "end 2"), "line 21: \"end 1\" expected"},
      {whole + "task\n", "line 22: more after the end"},
      {"\xff\xfe" + whole, "line 1: \"tarvo waiting tasks 1\" expected"},
  };
  // Damage anywhere gives no tasks at all, not the tasks read before the damaged line.
  for (const auto &c : cases) {
    const TSavedTasksRead read = DecodeSavedTasks(c.text);
    EXPECT_EQ(read.Problem, c.problem);
    EXPECT_TRUE(read.Tasks.empty());
  }
}

// A list and its store over a file in a temporary data folder that does not exist yet.
struct TaskStoreTest : ::testing::Test {
  test::TempDir dir;
  // The data folder is not created here, so the store's first write must create it for the reads
  // below to succeed.
  std::string path = SavedTasksPath(dir.file("data") + "/");
  TTaskList list;
  // Members are initialised in declaration order, so the list and path already exist when the
  // store is built over them.
  TTaskStore store{list, path};

  void append(const std::string &source) {
    auto task = std::make_unique<TTaskItem>();
    task->Source.FileName = source;
    list.Append(std::move(task));
  }
  // Reads the file from disk and expects it to decode without a problem.
  std::vector<std::string> savedSources() {
    const TSavedTasksRead read = ReadSavedTasks(path);
    EXPECT_EQ(read.Problem, "");
    std::vector<std::string> sources;
    for (const TSavedTask &task : read.Tasks)
      sources.push_back(task.Source);
    return sources;
  }
  // Gives 0 when the file is missing. A replaced file gets a new inode, which shows whether a
  // change rewrote it.
  ino_t inode() {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 ? s.st_ino : 0;
  }
};

TEST_F(TaskStoreTest, EveryChangeOfWhatIsKeptIsWrittenAtOnce) {
  append("/v/a.mp4");
  append("/v/b.mp4");
  EXPECT_EQ(savedSources(), (std::vector<std::string>{"/v/a.mp4", "/v/b.mp4"}));

  // Format and watermark settings are kept in the file, so this Changed call must rewrite it with
  // the new values.
  list.Task(1).Format = tasks::FormatMKV;
  list.Task(1).Watermark = 1;
  list.Task(1).WatermarkFile = "/w.png";
  list.Changed(1);
  const TSavedTasksRead read = ReadSavedTasks(path);
  ASSERT_EQ(read.Tasks.size(), 2u);
  EXPECT_EQ(read.Tasks[1].Profile.Format, tasks::FormatMKV);
  EXPECT_EQ(read.Tasks[1].Watermark, 1);
  EXPECT_EQ(read.Tasks[1].WatermarkFile, "/w.png");

  list.Delete(0);
  EXPECT_EQ(savedSources(), (std::vector<std::string>{"/v/b.mp4"}));
}

TEST_F(TaskStoreTest, ProgressAloneDoesNotRewriteTheFile) {
  append("/v/a.mp4");
  const ino_t before = inode();
  ASSERT_NE(before, 0u);
  // Status and current size are progress only, so Changed leaves the same file in place.
  list.Task(0).Status = tsConverting;
  list.Task(0).CurSize = 12345;
  list.Changed(0);
  EXPECT_EQ(inode(), before) << "the atomic write would have replaced the file";
}

TEST_F(TaskStoreTest, WhileHeldTheFileKeepsWhatItHadUntilRelease) {
  append("/v/a.mp4");
  // While held, the added task and the deletion stay off disk. Release then writes the list as it
  // stands at that moment.
  store.Hold();
  append("/v/b.mp4");
  list.Delete(0);
  EXPECT_EQ(savedSources(), (std::vector<std::string>{"/v/a.mp4"}));
  store.Release();
  EXPECT_EQ(savedSources(), (std::vector<std::string>{"/v/b.mp4"}));
}

TEST(SavedTaskApplied, SettingsAndTheWatermarkPictureComeBack) {
  test::TempDir dir;
  media::RgbaPicture logo;
  logo.width = 4;
  logo.height = 2;
  // 4 x 2 pixels of 4 bytes each, all set to 0x80.
  logo.pixels.assign(4 * 2 * 4, 0x80);
  std::string error;
  ASSERT_TRUE(media::SavePng(logo, dir.file("logo.png"), error)) << error;

  TSavedTask saved = sampleTasks()[1];
  saved.WatermarkFile = dir.file("logo.png");
  TTaskItem task;
  std::string problem;
  // The watermark picture is loaded from WatermarkFile, so its pixels must equal what was saved.
  ApplySavedTask(task, saved, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(task.Device, tasks::DevicePC);
  EXPECT_EQ(task.Format, tasks::FormatWebM);
  EXPECT_EQ(task.FrameSizeText, "480x320 HVGA (3:2)");
  EXPECT_EQ(task.Watermark, 1);
  EXPECT_EQ(task.WatermarkPicture.width, 4);
  EXPECT_EQ(task.WatermarkPicture.pixels, logo.pixels);
  EXPECT_EQ(task.WatermarkPos.X, -4);

  // With the picture file missing, the problem names the file, the watermark is switched off and
  // its picture cleared, while the other settings are still applied.
  saved.WatermarkFile = dir.file("gone.png");
  ApplySavedTask(task, saved, problem);
  EXPECT_NE(problem.find("gone.png"), std::string::npos) << problem;
  EXPECT_EQ(task.Watermark, 0) << "a watermark that cannot be read is not burnt in";
  EXPECT_TRUE(task.WatermarkPicture.empty());
  EXPECT_EQ(task.Format, tasks::FormatWebM) << "the settings still come back";
}

} // namespace
} // namespace tarvo
