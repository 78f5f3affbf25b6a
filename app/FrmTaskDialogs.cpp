// The task page's dialogs over one task.
#include "app/FrmConfigSet.h"
#include "app/FrmTask.h"

namespace tarvo::app {

namespace {

std::string skinDirOf(const AppState &state) {
  return state.ResourceDir + "skins";
}

} // namespace

bool TFrmTask::OpenSettings(TTaskItem &task) {
  if (task.Status != tsWaiting)
    return false;
  TFrmConfigSet dialog(skinDirOf(state_), TopLayer(),
                       tasks::SizeConfig::load(state_.ResourceDir + "sizeconfig.txt"));
  bool applied = false;
  dialog.OnApplied = [this, &applied](TTaskItem &) {
    applied = true;
    if (ShowingOnTop())
      Invalidate();
  };
  dialog.Load(task);
  dialog.ShowModal();
  return applied;
}

} // namespace tarvo::app
