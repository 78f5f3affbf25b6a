#pragma once
// The ordered list of tasks that the task page shows, one entry per task. It lives on the main
// thread; a page observes it through TTaskListObserver to add, redraw and drop rows.

#include "tasks/TaskItem.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tarvo {

struct TTaskEntry {
  std::string Caption; // the source file name without folder
  std::unique_ptr<TTaskItem> Task;
};

class TTaskListObserver {
public:
  virtual ~TTaskListObserver() = default;
  virtual void EntryAdded(int index) = 0;
  virtual void EntryChanged(int index) = 0;
  // Called after the entry is gone; index is where it was.
  virtual void EntryRemoved(int index) = 0;
};

class TTaskList {
public:
  void AddObserver(TTaskListObserver *observer);
  void RemoveObserver(TTaskListObserver *observer);

  int Count() const { return int(entries_.size()); }
  const std::vector<TTaskEntry> &Entries() const { return entries_; }
  TTaskEntry &Entry(int index) { return entries_.at(std::size_t(index)); }
  TTaskItem &Task(int index) { return *Entry(index).Task; }

  int Append(std::unique_ptr<TTaskItem> task);
  void Delete(int index);
  // Asks observers to repaint the entry; the list itself does not change.
  void Changed(int index);

  int IndexOf(const TTaskItem *task) const;
  // First entry whose task has this engine index, or -1.
  int FindEngineIndex(std::int32_t engineIndex) const;
  // A source counts as listed when its path, lower-cased, is the key of a task's source.
  static std::string SourceKey(const std::string &path);
  std::set<std::string> SourceKeys() const;

private:
  std::vector<TTaskEntry> entries_;
  std::vector<TTaskListObserver *> observers_;
};

} // namespace tarvo
