/*
 * Checks TaskBarState, which turns the converter state, entry count and busy flag into the task
 * bar's enabled buttons, action glyph, caption and colour. It also checks ActionCommand, which
 * picks what the action button does. The TaskPageLogic fixture drives TTaskControl without an
 * engine: the converter state is set by hand, progress reports go straight to HandleProgress, and
 * TimeLeft reads a clock the test moves.
 */
#include "tasks/TaskBarState.h"
#include "tasks/Converter.h"
#include "tasks/TaskControl.h"

#include <gtest/gtest.h>
#include <string>

namespace tarvo {
namespace {

using namespace std::chrono_literals;

TEST(TaskBarState, FollowsTheConverterState) {
  struct Case {
    std::uint8_t state;
    int entries;
    bool busy;
    bool action, add, stop, folder;
    int glyph;
    std::string caption;
    std::uint32_t colour;
  } cases[] = {
      {csIdle, 0, false, false, true, false, true, kActionGlyphConvert, "Convert", kCaptionBrown},
      {csIdle, 2, true, true, false, false, true, kActionGlyphConvert, "Convert", kCaptionBrown},
      {csConverting, 2, true, true, false, true, false, kActionGlyphPause, "Pause", kCaptionGrey},
      {csPaused, 2, true, true, false, true, false, kActionGlyphConvert, "Resume", kCaptionGrey},
      {csStopped, 2, true, true, false, false, true, kActionGlyphConvert, "Convert", kCaptionBrown},
      {csStopped, 0, false, false, true, false, true, kActionGlyphConvert, "Convert",
       kCaptionBrown},
  };
  // In every case the caption's translation key is "Btn" plus its English default; Convert is
  // brown, while Pause and Resume are grey.
  for (const Case &c : cases) {
    TTaskBarState bar = TaskBarState(c.state, c.entries, c.busy);
    SCOPED_TRACE(std::to_string(c.state) + " with " + std::to_string(c.entries) + " entries");
    EXPECT_EQ(bar.ActionEnabled, c.action);
    EXPECT_EQ(bar.AddEnabled, c.add);
    EXPECT_EQ(bar.StopEnabled, c.stop);
    EXPECT_EQ(bar.FolderEnabled, c.folder);
    EXPECT_EQ(bar.ActionGlyph, c.glyph);
    EXPECT_EQ(bar.CaptionDefault, c.caption);
    EXPECT_EQ(std::string(bar.CaptionKey), "Btn" + c.caption);
    EXPECT_EQ(bar.CaptionColor, c.colour);
  }
}

TEST(TaskBarState, ActionCycle) {
  EXPECT_EQ(ActionCommand(csIdle, 1), TActionCommand::Start);
  EXPECT_EQ(ActionCommand(csConverting, 1), TActionCommand::Pause);
  EXPECT_EQ(ActionCommand(csPaused, 1), TActionCommand::Resume);
  EXPECT_EQ(ActionCommand(csStopped, 1), TActionCommand::Start);
  // Stopped with no entries asks for files instead of starting.
  EXPECT_EQ(ActionCommand(csStopped, 0), TActionCommand::AskForFiles);
}

// The page's control logic without an engine: states set by hand, reports fed directly.
class TaskPageLogic : public ::testing::Test {
protected:
  TTaskList list;
  TConverter converter;
  app::Settings settings;
  app::OutputList outputs;
  std::vector<std::string> informations;
  int tabUpdates = 0;
  std::unique_ptr<TTaskControl> control;
  // A clock that moves only when the test moves it.
  std::chrono::steady_clock::time_point now{};

  void SetUp() override {
    TTaskControlHost host;
    host.ShowInformation = [this](const std::string &text) { informations.push_back(text); };
    host.UpdateTabCaption = [this](int) { ++tabUpdates; };
    control = std::make_unique<TTaskControl>(list, converter, settings, outputs, host);
    // TimeLeft gets its time from now, so the test alone decides how much time passes between
    // reports.
    control->TimeLeft = TTimeLeft([this] { return now; });
  }

  // Appends a task with the given engine index; -1 keeps it out of the engine's queue.
  TTaskItem &queued(std::int32_t engineIndex, std::int64_t durationUs) {
    auto task = std::make_unique<TTaskItem>();
    task->Source.FileName = "/videos/" + std::to_string(engineIndex) + ".mp4";
    task->EngineIndex = engineIndex;
    task->SrcDurationUs = durationUs;
    TTaskItem &added = *task;
    list.Append(std::move(task));
    return added;
  }

  // Feeds one progress report straight to the control, as the engine would.
  void report(std::int32_t engineIndex, std::int64_t currentUs, std::int64_t totalUs) {
    TProgressInfo info;
    info.TaskIndex = engineIndex;
    info.CurrentDuration = currentUs;
    info.TotalDuration = totalUs;
    control->HandleProgress(info);
  }
};

TEST_F(TaskPageLogic, StoppedWithAnEmptyListAsksForFiles) {
  converter.State = csStopped;
  control->Action();
  ASSERT_EQ(informations, std::vector<std::string>{"Please Add File."});
}

TEST_F(TaskPageLogic, IdleClearsBusyExceptDuringAnImport) {
  control->Busy = true;
  // Idle clears Busy and updates the tab caption once; paused keeps Busy set and still counts as
  // converting.
  control->UpdateControls();
  EXPECT_FALSE(control->Busy);
  EXPECT_EQ(tabUpdates, 1);
  converter.State = csPaused;
  control->Busy = true;
  control->UpdateControls();
  EXPECT_TRUE(control->Busy);
  EXPECT_TRUE(control->Converting());
}

TEST_F(TaskPageLogic, TimeLeftOfTheRowAndOfTheQueue) {
  TTaskItem &first = queued(0, 10'000'000);
  TTaskItem &second = queued(1, 6'000'000);
  TTaskItem &notQueued = queued(-1, 50'000'000);
  converter.State = csConverting;
  control->TimeLeft.Start();
  for (int step = 1; step <= 8; ++step) {
    now += 500ms;
    // Each 500 ms step advances 0.5 s of media, so after 4 s, 4 of the 10 s are done at real-time
    // speed.
    report(0, step * 500'000, 10'000'000); // converting at real time
  }
  // 6 s of the first task and all 6 s of the second are left; the unqueued task does not count.
  EXPECT_EQ(control->TaskSecondsLeft(first), 6);
  // A queued task that has had no report yet has no time of its own, though the queue still counts
  // it.
  EXPECT_EQ(control->TaskSecondsLeft(second), std::nullopt) << "not converting yet";
  EXPECT_EQ(control->TaskSecondsLeft(notQueued), std::nullopt);
  EXPECT_EQ(control->QueueSecondsLeft(), 12);
  converter.State = csIdle;
  // With the converter idle there is no queue estimate.
  EXPECT_EQ(control->QueueSecondsLeft(), std::nullopt);
}

} // namespace
} // namespace tarvo
