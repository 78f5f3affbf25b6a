#pragma once
// The task page: the tasks waiting, converting or failed, and the commands over them. The page
// is a view: the task list, the converter and their control logic live in the task model.

#include "Controls/DDUI/DDUICore.h"
#include "model/Startup.h"
#include "tasks/TaskBarState.h"
#include "tasks/TaskControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::app {

class TFrmLoad;

inline constexpr int kMsgAddFailed = 2030;
inline constexpr int kMsgThumbFailed = 2031;

// What the page needs from the main window.
struct TTaskPageHost {
  std::function<int(const std::string &text, const std::string &caption, int kind, int icon)>
      ShowMessageBox;
  std::function<void(int kind)> UpdateTabCaption;
  // Safe from any thread: posts a notice (2030, 2031) to the main window.
  std::function<void(int message)> PostNotice;
};

class TFrmTask : public ddui::TDduiFrameControl {
public:
  TFrmTask(ddui::TDduiControl *parent, AppState &state, TTaskPageHost host);
  ~TFrmTask() override;

  TTaskList Tasks;
  TConverter Converter;
  std::unique_ptr<TTaskControl> Control;

  bool Busy() const { return Control->Busy; }
  // Starts importing files for a device, reporting each step to the dialog; false while busy.
  bool BeginImport(const std::vector<std::string> &files, std::uint8_t device, TFrmLoad &dialog);
  // The oldest name waiting to be reported, for the main window's notices.
  std::optional<std::string> FailedFile() { return Control->FailedFile.Pop(); }

  // The bottom bar as the model's state says.
  TTaskBarState BarState() const;

  // The dialogs over one task, from its row or the task menu (FrmTaskDialogs.cpp). They open
  // only for a waiting task; true when the task was changed.
  bool OpenSettings(TTaskItem &task);
  bool OpenWatermark(TTaskItem &task);
  // The dialog over a task while it is open.
  class TFrmConfigSet *SettingsDialog() const {
    return settings_;
  }
  class Tfrmwater *WatermarkDialog() const {
    return water_;
  }

private:
  AppState &state_;
  TTaskPageHost host_;
  TFrmLoad *dialog_ = nullptr;
  class TFrmConfigSet *settings_ = nullptr;
  class Tfrmwater *water_ = nullptr;
};

} // namespace tarvo::app
