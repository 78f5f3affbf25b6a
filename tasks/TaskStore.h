#pragma once
// The tasks waiting in the list, kept in the data folder so that they come back at the next start
// after the program ended or was killed: each task's source, output settings and watermark. The
// file is rewritten whole, atomically, whenever what it holds changes.

#include "tasks/TaskList.h"

#include <string>
#include <vector>

namespace tarvo {

// What is kept of one task.
struct TSavedTask {
  std::string Source;
  tasks::OutputProfile Profile;
  std::string FrameSizeText;
  std::uint8_t Watermark = 0;
  std::string WatermarkFile;
  TTaskPoint WatermarkPos;
};

std::vector<TSavedTask> SavedTasksOf(const TTaskList &list);
std::string EncodeSavedTasks(const std::vector<TSavedTask> &tasks);

struct TSavedTasksRead {
  std::vector<TSavedTask> Tasks;
  // Empty, or why the file was not taken (it is then ignored as a whole).
  std::string Problem;
};
// A file that is missing gives no tasks and no problem.
TSavedTasksRead DecodeSavedTasks(const std::string &bytes);
TSavedTasksRead ReadSavedTasks(const std::string &path);

// The saved settings and watermark on a task the import has just made again. The watermark
// picture is read anew; when it cannot be read, the task goes without a watermark and problem
// says why.
void ApplySavedTask(TTaskItem &task, const TSavedTask &saved, std::string &problem);

// The file of the waiting tasks in a data folder (which ends in "/").
std::string SavedTasksPath(const std::string &dataDir);

// Keeps the file up to date with a list. Main thread, like the list.
class TTaskStore : private TTaskListObserver {
public:
  TTaskStore(TTaskList &list, std::string path);
  ~TTaskStore() override;
  TTaskStore(const TTaskStore &) = delete;
  TTaskStore &operator=(const TTaskStore &) = delete;

  const std::string &Path() const { return path_; }
  // While held, changes are not written (the file keeps the tasks being restored); Release
  // writes the list as it is then.
  void Hold() { held_ = true; }
  void Release();

private:
  void EntryAdded(int) override { save(); }
  void EntryChanged(int) override { save(); }
  void EntryRemoved(int) override { save(); }
  void save();

  TTaskList &list_;
  std::string path_;
  std::string written_;
  bool held_ = false;
  bool writeFailed_ = false; // reported once until a write succeeds again
};

} // namespace tarvo
