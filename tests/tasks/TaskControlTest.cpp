/*
 * Runs TTaskControl against a real engine on short generated clips in a temporary folder, serving
 * the event loop until a batch ends. StartConversion gives queued tasks engine indices in list
 * order, and progress reports reach a list observer while the batch runs. An output takes its name
 * only once it is complete: finished tasks leave the list and add a line to the output list, while
 * failed ones stay with their error. The tests also cover pause, stop, closing mid-task, sources
 * that change or collide with output names, and import and conversion shutting each other out.
 */
#include "tasks/TaskControl.h"
#include "tests/support/Gate.h"
#include "tests/support/TempDir.h"
#include "tests/tasks/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using test::TempDir;
namespace fs = std::filesystem;

// Records which entries were removed and lets a test act on the first progress of a task.
struct Watcher : TTaskListObserver {
  TTaskList &list;
  std::vector<std::string> removed;
  // Called on each EntryChanged; tests use it to pause, stop or change the source at a chosen
  // report.
  std::function<void(int)> onChange;
  // Registers on construction and unregisters on destruction, so a Watcher must not outlive its
  // list.
  explicit Watcher(TTaskList &l) : list(l) { list.AddObserver(this); }
  ~Watcher() override { list.RemoveObserver(this); }
  void EntryAdded(int) override {}
  void EntryChanged(int index) override {
    if (onChange)
      onChange(index);
  }
  void EntryRemoved(int) override { removed.push_back("removed"); }
};

class TaskControlTest : public ::testing::Test {
protected:
  TempDir dir;
  TTaskList list;
  TConverter converter;
  app::Settings settings;
  app::OutputList outputs;
  std::vector<std::string> errors;
  std::unique_ptr<TTaskControl> control;

  void SetUp() override {
    // Outputs go to their own subfolder, so checks on "out" see only what conversions wrote.
    fs::create_directory(dir.file("out"));
    // Ends with a slash, because the tests build expected output paths by appending names to it.
    settings.OutPath = dir.file("out") + "/";
    settings.OverWrite = false;
    converter.Priority = std::uint8_t(TThreadPriority::Normal);
    TTaskControlHost host;
    host.ShowError = [this](const std::string &text) { errors.push_back(text); };
    host.ConfirmRemove = [](const std::string &) { return true; };
    control = std::make_unique<TTaskControl>(list, converter, settings, outputs, host);
    // Every test needs a working engine; LastError explains a failed start.
    ASSERT_TRUE(converter.InitEngine()) << converter.LastError;
    // A short report interval gives the observers several reports within a clip of one to four
    // seconds.
    converter.Encoder->SetProgressInterval(100);
  }

  std::string clip(const std::string &name, double seconds = 1,
                   const std::string &size = "160x120") {
    std::string path = dir.file(name);
    // Makes a 25 fps clip of the given length and size; if that fails, the test fails but the path
    // is still returned.
    EXPECT_TRUE(test::makeClip(path, seconds, size, 25)) << name;
    return path;
  }

  // A report while the task still runs (the last report of a task comes with FileIndex -1).
  bool midway(int index) {
    return list.Task(index).Status == tsConverting && list.Task(index).Progress.FileIndex >= 0;
  }

  // Going by the label lists, sets X264 at 500 kbit/s and 15 fps with AAC at 44100 Hz, 128 kbit/s,
  // stereo; the format is left as constructed, which gives .mp4 outputs here.
  TTaskItem &addTask(const std::string &source) {
    auto task = std::make_unique<TTaskItem>();
    task->Source.FileName = source;
    task->VideoCodec = 3;
    task->FrameRate = 2;
    task->VideoBitRate = 3;
    task->AudioCodec = 3;
    task->SampleRate = 4;
    task->AudioBitRate = 4;
    task->Channels = 2;
    TTaskItem &added = *task;
    list.Append(std::move(task));
    return added;
  }

  bool runBatch() {
    // Serves events until the control is no longer Busy, for at most 120 s; returns false on
    // timeout.
    return test::serveUntil([this] { return !control->Busy; }, 120s);
  }

  std::vector<std::string> partialFiles() {
    // Hidden partial files are recognised by their ".part-" tag.
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(dir.file("out")))
      if (entry.path().filename().string().find(".part-") != std::string::npos)
        found.push_back(entry.path().string());
    return found;
  }

  // Every name in a folder of the test, hidden ones included, sorted.
  std::vector<std::string> filesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir.file(folder)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(TaskControlTest, ThreeTasksConvertInListOrderAndEachLeavesTheList) {
  std::vector<std::string> names = {"b.mp4", "a.mp4", "c.mp4"};
  for (const std::string &name : names)
    addTask(clip(name));
  std::vector<std::int32_t> engineIndices;
  control->StartConversion();
  for (int i = 0; i < list.Count(); ++i)
    engineIndices.push_back(list.Task(i).EngineIndex);
  // Engine indices follow list order, not name order: b, a and c get 0, 1 and 2.
  EXPECT_EQ(engineIndices, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(converter.State, csConverting);
  ASSERT_TRUE(runBatch());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(converter.State, csIdle);
  ASSERT_EQ(outputs.count(), 3u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string output = settings.OutPath + fs::path(names[i]).stem().string() + "_(new).mp4";
    // Each output line is the output path, "=" and a duration, here under ten seconds.
    EXPECT_EQ(outputs.lines()[i].rfind(output + "=00:00:0", 0), 0u) << outputs.lines()[i];
    EXPECT_EQ(test::probeEntry(output, "stream=codec_name", "v:0"), "h264");
  }
  EXPECT_TRUE(partialFiles().empty());
}

TEST_F(TaskControlTest, ASourceUnreadableWhenItsTurnComesFailsAloneAndIsQueuedAgain) {
  addTask(clip("one.mp4"));
  std::string broken = dir.write("broken.mp4", "this is not a video");
  addTask(broken);
  addTask(clip("three.mp4"));
  control->StartConversion();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list.Task(i).EngineIndex, i);
  ASSERT_TRUE(runBatch());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Task(0).Source.FileName, broken);
  // The broken task stays in the list with a file open error while the other two finish.
  EXPECT_EQ(list.Task(0).ErrorText.rfind("***File open error: ", 0), 0u) << list.Task(0).ErrorText;
  EXPECT_EQ(outputs.count(), 2u);
  EXPECT_TRUE(partialFiles().empty());

  // Mended in the meantime: the next start queues it again and converts it.
  ASSERT_TRUE(test::makeClip(broken, 1));
  control->StartConversion();
  // A new start queues the remaining task again, from index 0.
  EXPECT_EQ(list.Task(0).EngineIndex, 0);
  ASSERT_TRUE(runBatch());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(outputs.count(), 3u);
}

// The output is created only when the task starts: a folder that cannot take it fails the task
// then, naming the file the user would get rather than the hidden one written first.
TEST_F(TaskControlTest, AnOutputThatCannotBeCreatedNamesTheOutputFile) {
  // /proc does not take new files, so creating the output fails.
  settings.OutPath = "/proc/";
  addTask(clip("one.mp4"));
  control->StartConversion();
  ASSERT_TRUE(runBatch());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Task(0).ErrorText,
            "***Cannot do convert, error: /proc/one_(new).mp4: No such file or directory");
}

// What a process holds open right now that is one of the given files.
int openedAmong(const std::set<std::string> &files) {
  int opened = 0;
  // Lists this process's descriptors; one closed between listing and reading gives an error and is
  // skipped.
  for (const auto &entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(entry.path(), ec);
    opened += !ec && files.count(target.string()) ? 1 : 0;
  }
  return opened;
}

// A long list waits without resources: only the converting task has its source open and a
// partial file on disk (beside the file of the task just ended), whatever the length of the batch.
TEST_F(TaskControlTest, WaitingTasksHoldNoFileOpenAndWriteNothing) {
  std::set<std::string> sources;
  for (int i = 0; i < 6; ++i) {
    // Tiny clips keep the batch short; the set gathers the six source paths.
    sources.insert(clip("in" + std::to_string(i) + ".mp4", 1, "64x48"));
    addTask(*sources.rbegin());
  }
  Watcher watcher(list);
  int mostSourcesOpen = 0, mostPartialFiles = 0, reports = 0;
  // Samples open sources and partial files at every report of a converting task.
  watcher.onChange = [&](int index) {
    if (list.Task(index).Status != tsConverting)
      return;
    ++reports;
    mostSourcesOpen = std::max(mostSourcesOpen, openedAmong(sources));
    mostPartialFiles = std::max(mostPartialFiles, int(partialFiles().size()));
  };
  control->StartConversion();
  // The worker may already have opened the first task; the five set up behind it hold nothing.
  EXPECT_LE(openedAmong(sources), 1);
  EXPECT_LE(partialFiles().size(), 1u);
  ASSERT_TRUE(runBatch());
  EXPECT_EQ(outputs.count(), 6u);
  ASSERT_GT(reports, 0);
  EXPECT_LE(mostSourcesOpen, 1);
  // The worker may start the next task before the window has moved the last one's file into
  // place: two at most, never one per task of the list.
  EXPECT_GE(mostPartialFiles, 1);
  EXPECT_LE(mostPartialFiles, 2);
}

TEST_F(TaskControlTest, PauseAndResumeContinueTheSameTask) {
  addTask(clip("long.mp4", 3, "640x480"));
  Watcher watcher(list);
  bool paused = false;
  watcher.onChange = [&](int index) {
    if (!paused && midway(index)) {
      paused = true;
      // Pauses from inside the first midway progress report.
      control->TogglePause();
    }
  };
  control->StartConversion();
  ASSERT_TRUE(test::serveUntil([&] { return paused; }, 60s));
  EXPECT_EQ(converter.State, csPaused);
  EXPECT_TRUE(converter.Encoder->Paused());
  std::int64_t reached = list.Task(0).CurDurationUs;
  // Serves events for one second with nothing to wait for.
  test::serveUntil([] { return false; }, 1s);
  EXPECT_EQ(list.Task(0).CurDurationUs, reached) << "no progress while paused";
  EXPECT_FALSE(control->RemoveEntry(0)) << "the engine refuses while paused";
  EXPECT_EQ(list.Count(), 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "Cannot RemoveTask while working.");
  control->TogglePause();
  EXPECT_EQ(converter.State, csConverting);
  ASSERT_TRUE(runBatch());
  ASSERT_EQ(outputs.count(), 1u);
  std::string duration = test::probeEntry(settings.OutPath + "long_(new).mp4", "format=duration");
  // The resumed output still holds the whole 3 s clip.
  EXPECT_NEAR(std::stod(duration), 3.0, 0.5);
}

TEST_F(TaskControlTest, StopLeavesNoOutputAndStartBeginsWithTheFirstRemainingTask) {
  std::string first = clip("first.mp4", 3, "640x480");
  std::string firstBytes = test::readFile(first);
  addTask(first);
  addTask(clip("second.mp4", 1));
  Watcher watcher(list);
  bool midwayReached = false;
  watcher.onChange = [&](int index) { midwayReached = midwayReached || midway(index); };
  control->StartConversion();
  // The stop button is pressed from the event loop, not from inside a progress report.
  ASSERT_TRUE(test::serveUntil([&] { return midwayReached; }, 60s));
  EXPECT_FALSE(control->RemoveEntry(0)) << "no removal while converting";
  control->StopConversion();
  EXPECT_EQ(converter.State, csStopped);
  EXPECT_FALSE(control->Converting());
  ASSERT_EQ(list.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    // Stopping returns every task to waiting and takes it out of the engine's queue.
    EXPECT_EQ(list.Task(i).Status, tsWaiting);
    EXPECT_EQ(list.Task(i).EngineIndex, -1);
  }
  EXPECT_EQ(outputs.count(), 0u);
  // Waits for the converter to wind down to idle before the folder is checked.
  test::serveUntil([&] { return converter.State == csIdle; }, 10s);
  EXPECT_TRUE(fs::is_empty(dir.file("out"))) << "neither a partial nor a stopped file is left";
  EXPECT_EQ(test::readFile(first), firstBytes);

  watcher.onChange = nullptr;
  // Action on a stopped list with entries starts again from the first task.
  control->Action();
  EXPECT_EQ(list.Task(0).EngineIndex, 0);
  ASSERT_TRUE(runBatch());
  ASSERT_EQ(outputs.count(), 2u);
  EXPECT_EQ(outputs.lines()[0].rfind(settings.OutPath + "first_(new).mp4=", 0), 0u);
  EXPECT_EQ(outputs.lines()[1].rfind(settings.OutPath + "second_(new).mp4=", 0), 0u);
  // The source is read during conversion and is never written.
  EXPECT_EQ(test::readFile(first), firstBytes);
}

// A source cut short or written anew while it converts is a failure that says so, never a
// converted file made of what happened to be read.
TEST_F(TaskControlTest, ASourceChangedWhileConvertingFailsTheTask) {
  const struct {
    const char *name;
    std::function<void(const std::string &)> change;
  } cases[] = {{"truncated",
                [](const std::string &path) { fs::resize_file(path, fs::file_size(path) / 3); }},
               {"rewritten", [](const std::string &path) {
                  // Writes the same bytes back, so only the act of rewriting differs, not the
                  // content.
                  std::string bytes = test::readFile(path);
                  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
                }}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = clip(std::string(c.name) + ".mp4", 4, "640x480");
    addTask(source);
    Watcher watcher(list);
    bool changed = false;
    watcher.onChange = [&](int index) {
      if (!changed && midway(index)) {
        changed = true;
        c.change(source);
      }
    };
    control->StartConversion();
    ASSERT_TRUE(runBatch());
    // The change must have happened mid-task for the case to count.
    ASSERT_TRUE(changed);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Task(0).ErrorText,
              "The source file changed while it was being converted: " + source);
    EXPECT_EQ(outputs.count(), 0u);
    EXPECT_TRUE(filesIn("out").empty());
    watcher.onChange = nullptr;
    // Deletes the failed task so the next case starts with an empty list; the Watcher ends with
    // each case.
    list.Delete(0);
  }
}

// Two programs (or two converters) whose outputs get one name: each output holds its own source,
// complete, under a name of its own.
TEST_F(TaskControlTest, ConversionsGivingOneOutputNameKeepTheirOwnFiles) {
  fs::create_directories(dir.file("a"));
  fs::create_directories(dir.file("b"));
  addTask(clip("a/clip.mp4", 2, "160x120"));
  TTaskList otherList;
  TConverter otherConverter;
  app::OutputList otherOutputs;
  // A second control with its own list, converter and output list, but the same settings and
  // output folder, built without a host.
  TTaskControl other(otherList, otherConverter, settings, otherOutputs);
  ASSERT_TRUE(otherConverter.InitEngine());
  // Copies the first task's profile onto a source of the same name in another folder, so both
  // conversions ask for clip_(new).mp4.
  auto task = std::make_unique<TTaskItem>(list.Task(0));
  task->Source.FileName = clip("b/clip.mp4", 1, "320x240");
  otherList.Append(std::move(task));

  control->StartConversion();
  other.StartConversion();
  ASSERT_TRUE(test::serveUntil([&] { return !control->Busy && !other.Busy; }, 120s));
  ASSERT_EQ(outputs.count(), 1u);
  ASSERT_EQ(otherOutputs.count(), 1u);
  // Output lines are "path=duration"; the path is the part before "=".
  std::string mine = outputs.lines()[0].substr(0, outputs.lines()[0].find('='));
  std::string theirs = otherOutputs.lines()[0].substr(0, otherOutputs.lines()[0].find('='));
  EXPECT_NE(mine, theirs);
  // Which control got which name is not fixed, so width and duration show that each file holds its
  // own source.
  EXPECT_EQ(filesIn("out"), (std::vector<std::string>{"clip_(new).mp4", "clip_(new_1).mp4"}));
  EXPECT_EQ(test::probeEntry(mine, "stream=width", "v:0"), "160");
  EXPECT_NEAR(std::stod(test::probeEntry(mine, "format=duration")), 2.0, 0.2);
  EXPECT_EQ(test::probeEntry(theirs, "stream=width", "v:0"), "320");
  EXPECT_NEAR(std::stod(test::probeEntry(theirs, "format=duration")), 1.0, 0.2);
}

// x.mp4 and x_(new).mp4 converted together: the first output must not be written over the
// second source, even when overwriting is on.
TEST_F(TaskControlTest, ABatchNeverWritesOverItsOwnSources) {
  settings.OverWrite = true;
  std::string first = clip("out/x.mp4", 1, "160x120");
  std::string second = clip("out/x_(new).mp4", 1, "320x240");
  const std::string before = test::readFile(second);
  addTask(first);
  addTask(second);
  control->StartConversion();
  ASSERT_TRUE(runBatch());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(test::readFile(second), before);
  // x.mp4 would get x_(new).mp4, which is the second source, so it takes x_(new_1).mp4;
  // x_(new).mp4 itself gives x_(new)_(new).mp4.
  EXPECT_EQ(filesIn("out"), (std::vector<std::string>{"x.mp4", "x_(new).mp4", "x_(new)_(new).mp4",
                                                      "x_(new_1).mp4"}));
  EXPECT_EQ(test::probeEntry(dir.file("out/x_(new_1).mp4"), "stream=width", "v:0"), "160");
  EXPECT_EQ(test::probeEntry(dir.file("out/x_(new)_(new).mp4"), "stream=width", "v:0"), "320");
}

TEST_F(TaskControlTest, ExistingOutputIsOnlyReplacedByTheCompleteFile) {
  settings.OverWrite = true;
  std::string output = dir.write("out/clip_(new).mp4", "old output");
  addTask(clip("clip.mp4", 2));
  Watcher watcher(list);
  std::vector<std::string> seenWhileConverting;
  // Reads the existing output at every change of the entry; it must hold the old bytes until the
  // finished file replaces it.
  watcher.onChange = [&](int) { seenWhileConverting.push_back(test::readFile(output)); };
  control->StartConversion();
  ASSERT_TRUE(runBatch());
  ASSERT_FALSE(seenWhileConverting.empty());
  for (const std::string &seen : seenWhileConverting)
    EXPECT_EQ(seen, "old output");
  EXPECT_EQ(test::probeEntry(output, "stream=codec_name", "v:0"), "h264");
  EXPECT_TRUE(partialFiles().empty());
}

TEST_F(TaskControlTest, AnOutputNameThatReachesTheSourceIsPassedOver) {
  settings.OverWrite = true;
  std::string source = clip("clip.mp4");
  std::string before = test::readFile(source);
  // The plain output name is a link to the source itself.
  fs::create_symlink(source, dir.file("out/clip_(new).mp4"));
  addTask(source);
  control->StartConversion();
  ASSERT_TRUE(runBatch());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(test::readFile(source), before);
  // The link is left as it was, and the output goes to the next name.
  EXPECT_TRUE(fs::is_symlink(dir.file("out/clip_(new).mp4")));
  EXPECT_EQ(test::probeEntry(dir.file("out/clip_(new_1).mp4"), "stream=codec_name", "v:0"), "h264");
}

// The page closes while a task converts: the task stops and leaves nothing behind.
TEST_F(TaskControlTest, ClosingWhileConvertingLeavesNoFile) {
  addTask(clip("long.mp4", 3, "640x480"));
  Watcher watcher(list);
  bool midwayReached = false;
  watcher.onChange = [&](int index) { midwayReached = midwayReached || midway(index); };
  control->StartConversion();
  ASSERT_TRUE(test::serveUntil([&] { return midwayReached; }, 60s));
  // Drops the callback before the control is destroyed; destroying the control mid-task must stop
  // the task and remove its files.
  watcher.onChange = nullptr;
  control.reset();
  EXPECT_TRUE(filesIn("out").empty());
}

// The import worker probes with the converter's engine and LastError: a start while a file is
// being probed does nothing, and no import begins while a batch converts.
TEST_F(TaskControlTest, ImportAndConversionNeverOverlap) {
  addTask(clip("queued.mp4"));
  std::string imported = clip("imported.mp4");
  test::Gate probing;
  // The thumbnail hook holds the import worker at the gate, so the test can act while a file is
  // being probed.
  converter.OnThumbReady = [&](TConverter *, TTaskItem *) { probing.pass(); };
  ASSERT_TRUE(control->BeginImport({imported}, 0));
  ASSERT_TRUE(probing.waitReached());
  // Refused while the import probes, so nothing is queued.
  control->StartConversion();
  EXPECT_EQ(converter.State, csIdle);
  EXPECT_EQ(list.Task(0).EngineIndex, -1);
  probing.open();
  // Busy clears once the import ends.
  ASSERT_TRUE(test::serveUntil([&] { return !control->Busy; }, 60s));
  ASSERT_EQ(list.Count(), 2);

  control->StartConversion();
  EXPECT_EQ(converter.State, csConverting);
  // An import is refused while the batch converts.
  EXPECT_FALSE(control->BeginImport({imported}, 0));
  ASSERT_TRUE(runBatch());
  EXPECT_EQ(outputs.count(), 2u);
  // The hook ran only for the one import that was allowed.
  EXPECT_EQ(probing.arrivals(), 1);
}

TEST_F(TaskControlTest, RemovalAsksFirstAndKeepsTheEntryOnNo) {
  // These entries need not exist on disk, since removal only touches the list.
  addTask(dir.file("one.mp4"));
  addTask(dir.file("two.mp4"));
  std::vector<std::string> questions;
  bool answer = false;
  std::vector<int> tabs;
  TTaskControlHost host;
  host.ConfirmRemove = [&](const std::string &text) {
    questions.push_back(text);
    return answer;
  };
  host.UpdateTabCaption = [&](int tab) { tabs.push_back(tab); };
  TTaskControl asking(list, converter, settings, outputs, host);
  EXPECT_FALSE(asking.RemoveEntry(0));
  EXPECT_EQ(list.Count(), 2);
  answer = true;
  EXPECT_TRUE(asking.RemoveEntry(0));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Entry(0).Caption, "two.mp4");
  // Both the refused and the accepted removal asked the question once each.
  EXPECT_EQ(questions, std::vector<std::string>(2, "Are you sure you want to remove this entry?"));
  EXPECT_EQ(std::set<int>(tabs.begin(), tabs.end()), std::set<int>{1}) << "the Converting count";
  // An index past the end of the list is refused.
  EXPECT_FALSE(asking.RemoveEntry(5));
}

TEST_F(TaskControlTest, ProgressForAnUnknownTaskIsIgnored) {
  TTaskItem &task = addTask(clip("clip.mp4"));
  task.EngineIndex = 0;
  TProgressInfo info;
  // No task has engine index 3, so this report changes nothing.
  info.TaskIndex = 3;
  info.CurrentDuration = 5;
  control->HandleProgress(info);
  EXPECT_EQ(task.Status, tsWaiting);
  EXPECT_EQ(task.CurDurationUs, 0);
  info.TaskIndex = 0;
  // Matching the engine index sets the task converting and records the current duration.
  control->HandleProgress(info);
  EXPECT_EQ(task.Status, tsConverting);
  EXPECT_EQ(task.CurDurationUs, 5);
}

} // namespace
} // namespace tarvo
