// The task page's dialogs over one task.
#include "app/FrmConfigSet.h"
#include "app/FrmPreview.h"
#include "app/FrmTask.h"
#include "app/FrmWater.h"
#include "app/MainFrame.h"

namespace tarvo::app {

namespace {

std::string skinDirOf(const AppState &state) {
  return state.ResourceDir + "skins";
}

} // namespace

// For any task that is not waiting this returns false without a dialog. Otherwise it returns true
// only if OnApplied fired at least once while the modal dialog ran.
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
  // settings_ points at this stack dialog only during ShowModal, so SettingsDialog() yields null
  // before and after, never a destroyed dialog.
  settings_ = &dialog;
  dialog.ShowModal();
  settings_ = nullptr;
  return applied;
}

bool TFrmTask::OpenWater(TTaskItem &task) {
  if (task.Status != tsWaiting)
    return false;
  Tfrmwater dialog(skinDirOf(state_), TopLayer(), host_.ShowMessageBox);
  dialog.Load(task);
  water_ = &dialog;
  dialog.ShowModal();
  water_ = nullptr;
  // Unlike OpenSettings, this reports a change whenever the dialog was shown, because Add and
  // Delete write to the task before Ok or Cancel.
  return true;
}

void TFrmTask::OpenPreview(int index) {
  const TTaskItem &task = Tasks.Task(index);
  if (!CanPreview(task))
    return;
  // A preview already showing is raised rather than replaced. A hidden leftover is discarded
  // before the new window is built.
  if (preview_ && preview_->Showing()) {
    BringForward(preview_->Form());
    return;
  }
  preview_.reset();
  // The first frame gives the window its size.
  preview_ =
      std::make_unique<TFrmPreview>(skinDirOf(state_), Converter, task.SrcWidth, task.SrcHeight);
}

TFrmPreview *TFrmTask::Preview() const {
  return preview_ && preview_->Form().Showing() ? preview_.get() : nullptr;
}

void TFrmTask::closePreviewWhenIdle() {
  // The window is dropped only once the converter is neither converting nor paused.
  if (preview_ && Converter.State != csConverting && Converter.State != csPaused)
    preview_.reset();
}

} // namespace tarvo::app
