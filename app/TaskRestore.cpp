/*
 * Restores the tasks that were waiting when the program last stopped. It reads the saved list,
 * imports each saved source into the converting page, and then copies each saved task onto the
 * imported task for the same file. Hold and Release on the page's store bracket the import and the
 * copying.
 */
#include "app/TaskRestore.h"

#include "app/FrmMain.h"
#include "app/FrmTask.h"

#include <cstdio>

namespace tarvo::app {
namespace {

// Gives each task made by the import the saved task of its source.
int applySaved(TTaskList &list, const std::vector<TSavedTask> &saved) {
  // The match is by exact file name, and the first saved task that matches wins. Saved sources A
  // and B with list tasks A and C give 1.
  int restored = 0;
  for (int i = 0; i < list.Count(); ++i) {
    TTaskItem &task = list.Task(i);
    for (const TSavedTask &candidate : saved) {
      if (candidate.Source != task.Source.FileName)
        continue;
      std::string problem;
      // Even if a problem is reported, the task is marked changed and counted as restored.
      ApplySavedTask(task, candidate, problem);
      if (!problem.empty())
        std::fprintf(stderr, "tarvo: %s\n", problem.c_str());
      list.Changed(i);
      ++restored;
      break;
    }
  }
  return restored;
}

} // namespace

void RestoreWaitingTasks(TFrmMain &window) {
  const std::string path = SavedTasksPath(window.State().DataDir);
  const TSavedTasksRead saved = ReadSavedTasks(path);
  // A reading problem is only reported; any tasks that were read are still restored.
  if (!saved.Problem.empty())
    std::fprintf(stderr, "tarvo: the waiting tasks in %s are not restored: %s\n", path.c_str(),
                 saved.Problem.c_str());
  if (saved.Tasks.empty())
    return;
  window.SelectTab(pgConverting);
  TFrmTask *page = window.TaskPage();
  // With no task page, the read tasks are left unrestored and nothing is printed.
  if (!page)
    return;
  std::vector<std::string> files;
  for (const TSavedTask &task : saved.Tasks)
    files.push_back(task.Source);
  // Until the settings are back on the imported tasks, the file keeps them.
  page->Store.Hold();
  // Every source is imported as a Mobile task, and applySaved then sets its saved values.
  window.AddFiles(files, tasks::DeviceMobile);
  const int restored = applySaved(page->Tasks, saved.Tasks);
  page->Store.Release();
  std::printf("tarvo: %d of %zu waiting task(s) restored\n", restored, saved.Tasks.size());
  std::fflush(stdout);
}

} // namespace tarvo::app
