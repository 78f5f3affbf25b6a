#include "app/FrmTask.h"

#include "app/FrmLoad.h"
#include "i18n/Language.h"
#include "platform/Application.h"

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kBoxOk = 4;
constexpr int kBoxYesNo = 3;
constexpr int kIconWarning = 0;
constexpr int kIconError = 1;
constexpr int kIconInformation = 2;
constexpr int kAnswerYes = 6;

} // namespace

TFrmTask::TFrmTask(TDduiControl *parent, AppState &state, TTaskPageHost host)
    : TDduiFrameControl(parent), Store(Tasks, SavedTasksPath(state.DataDir)), state_(state),
      host_(std::move(host)) {
  Name = "frmtask";
  Converter.Overwrite = state_.Config.OverWrite ? 1 : 0;
  Converter.AppPath = state_.ExeDir;
  Converter.OutputPath = state_.Config.OutPath;
  TTaskControlHost control;
  control.ShowError = [this](const std::string &text) {
    host_.ShowMessageBox(text, i18n::Translate("Translation", "Error", "Error"), kBoxOk,
                         kIconError);
  };
  control.ShowInformation = [this](const std::string &text) {
    host_.ShowMessageBox(text, i18n::Translate("Translation", "Information", "Information"), kBoxOk,
                         kIconInformation);
  };
  control.ConfirmRemove = [this](const std::string &text) {
    return host_.ShowMessageBox(text, i18n::Translate("Translation", "Warning", "Warning"),
                                kBoxYesNo, kIconWarning) == kAnswerYes;
  };
  control.UpdateTabCaption = [this](int kind) { host_.UpdateTabCaption(kind); };
  control.Exiting = [this] { return state_.Exiting; };
  control.PostAddFailed = [this] { host_.PostNotice(kMsgAddFailed); };
  control.PostThumbFailed = [this] { host_.PostNotice(kMsgThumbFailed); };
  control.QueueFinished = [this] {
    if (host_.QueueFinished)
      host_.QueueFinished();
  };
  control.ImportEnded = [this] {
    if (dialog_)
      dialog_->Close();
    dialog_ = nullptr;
  };
  Control = std::make_unique<TTaskControl>(Tasks, Converter, state_.Config, state_.Outputs,
                                           std::move(control));
  Control->UpdateControls();
}

TFrmTask::~TFrmTask() = default;

bool TFrmTask::BeginImport(const std::vector<std::string> &files, std::uint8_t device,
                           TFrmLoad &dialog) {
  if (Control->Busy || dialog_)
    return false;
  // The worker posts its steps; a dialog that is gone by then drops them.
  Control->Host().ImportStep = [&dialog](int) { platform::postMessage(dialog, kMsgLoadStep); };
  dialog.OnCancel = [this] { Control->CancelImport(); };
  dialog_ = &dialog;
  if (!Control->BeginImport(files, device)) {
    dialog_ = nullptr;
    return false;
  }
  return true;
}

TTaskBarState TFrmTask::BarState() const {
  return TaskBarState(Converter.State, Tasks.Count(), Control->Busy);
}

} // namespace tarvo::app
