/*
 * Checks how TTaskList tells observers about changes and how it finds entries. A Recorder logs
 * each added, changed and removed index as text. A helper builds tasks from a path and an engine
 * index. The tests show that removing an entry moves later entries down, that the caption is the
 * file name without its folder, and that an observer stops receiving events once it is removed.
 */
#include "tasks/TaskList.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

struct Recorder : TTaskListObserver {
  std::vector<std::string> events;
  void EntryAdded(int index) override { events.push_back("added " + std::to_string(index)); }
  void EntryChanged(int index) override { events.push_back("changed " + std::to_string(index)); }
  void EntryRemoved(int index) override { events.push_back("removed " + std::to_string(index)); }
};

// The engine index defaults to -1, so only tasks given an index explicitly can be found by
// FindEngineIndex.
std::unique_ptr<TTaskItem> taskFor(const std::string &path, std::int32_t engineIndex = -1) {
  auto task = std::make_unique<TTaskItem>();
  task->Source.FileName = path;
  task->EngineIndex = engineIndex;
  return task;
}

TEST(TaskList, ObserversSeeEveryChangeInOrder) {
  TTaskList list;
  Recorder recorder;
  list.AddObserver(&recorder);
  list.Append(taskFor("/v/One.avi"));
  list.Append(taskFor("/v/two.mp4"));
  list.Changed(1);
  list.Delete(0);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"added 0", "added 1", "changed 1", "removed 0"}));
  // After entry 0 is deleted, the former entry 1 sits at index 0.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Entry(0).Caption, "two.mp4");
  list.RemoveObserver(&recorder);
  list.Append(taskFor("/v/three.mp4"));
  EXPECT_EQ(recorder.events.size(), 4u);
}

TEST(TaskList, LookupsByEngineIndexAndSource) {
  TTaskList list;
  list.Append(taskFor("/v/One.avi", -1));
  list.Append(taskFor("/v/two.mp4", 0));
  list.Append(taskFor("/v/three.mp4", 0));
  // Two tasks carry engine index 0, and the first of them, at index 1, is returned. An index no
  // task carries gives -1.
  EXPECT_EQ(list.FindEngineIndex(0), 1);
  EXPECT_EQ(list.FindEngineIndex(5), -1);
  const std::set<std::string> keys = list.SourceKeys();
  EXPECT_EQ(keys.size(), 3u);
  // The key ignores letter case, so a path differing only in case matches, while a name with extra
  // characters does not.
  EXPECT_TRUE(keys.count(TTaskList::SourceKey("/V/one.AVI")));
  EXPECT_FALSE(keys.count(TTaskList::SourceKey("/v/one.avi2")));
  EXPECT_EQ(list.IndexOf(&list.Task(2)), 2);
}

} // namespace
} // namespace tarvo
