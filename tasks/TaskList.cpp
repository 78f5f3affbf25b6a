/*
 * Keeps the task entries in order and tells each registered observer about every append, delete
 * and repaint request, passing the entry's index. Lookups scan the entries from the front.
 * Observers are held as raw pointers, so each one must be removed before it is destroyed.
 */
#include "tasks/TaskList.h"

#include "core/IniFile.h"

#include <algorithm>
#include <filesystem>

namespace tarvo {

void TTaskList::AddObserver(TTaskListObserver *observer) {
  observers_.push_back(observer);
}

void TTaskList::RemoveObserver(TTaskListObserver *observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

int TTaskList::Append(std::unique_ptr<TTaskItem> task) {
  // The caption keeps only the last path component, so "/v/clip.avi" is listed as "clip.avi".
  std::string caption = std::filesystem::path(task->Source.FileName).filename().string();
  entries_.push_back({caption, std::move(task)});
  int index = Count() - 1;
  for (TTaskListObserver *observer : observers_)
    observer->EntryAdded(index);
  return index;
}

// Observers hear of the removal only after the entry is erased, so Count() already excludes it and
// the later entries have moved down by one.
void TTaskList::Delete(int index) {
  entries_.erase(entries_.begin() + index);
  for (TTaskListObserver *observer : observers_)
    observer->EntryRemoved(index);
}

void TTaskList::Changed(int index) {
  for (TTaskListObserver *observer : observers_)
    observer->EntryChanged(index);
}

int TTaskList::IndexOf(const TTaskItem *task) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[std::size_t(i)].Task.get() == task)
      return i;
  return -1;
}

int TTaskList::FindEngineIndex(std::int32_t engineIndex) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[std::size_t(i)].Task->EngineIndex == engineIndex)
      return i;
  return -1;
}

// Paths that differ only in letter case give the same key, so a check against SourceKeys treats
// them as one source.
std::string TTaskList::SourceKey(const std::string &path) {
  return app::toLowerAscii(path);
}

std::set<std::string> TTaskList::SourceKeys() const {
  std::set<std::string> keys;
  for (const TTaskEntry &entry : entries_)
    keys.insert(SourceKey(entry.Task->Source.FileName));
  return keys;
}

} // namespace tarvo
