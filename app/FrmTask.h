#pragma once
// The task page: the tasks waiting, converting or failed, drawn as large entries, and the bar of
// commands over them. The task list, the converter and their control logic live in the task
// model; the page shows them and hands the user's clicks and drops to it.

#include "Controls/DDUI/DDUICore.h"
#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUIPopupMenu.h"
#include "Controls/DragDrop/Source/DragDropFile.h"
#include "app/TaskBar.h"
#include "app/TaskRow.h"
#include "model/Startup.h"
#include "platform/Application.h"
#include "tasks/TaskBarState.h"
#include "tasks/TaskControl.h"
#include "tasks/TaskStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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
  // The main window's AddFiles with the home page's last device.
  std::function<void(const std::vector<std::string> &files)> AddFiles;
  // The last task of a batch has ended without the user stopping it.
  std::function<void()> QueueFinished;
};

class TFrmTask : public ddui::TDduiFrameControl, private TTaskListObserver {
public:
  TFrmTask(ddui::TDduiControl *parent, AppState &state, const std::string &skinDir,
           TTaskPageHost host);
  ~TFrmTask() override;

  TTaskList Tasks;
  // Keeps the waiting tasks in the data folder for the next start.
  TTaskStore Store;
  TConverter Converter;
  std::unique_ptr<TTaskControl> Control;

  ddui::TDDUIListView *lvtask = nullptr;
  TTaskBar *DDUIPanel1 = nullptr;
  // Takes files dragged onto the list.
  ddui::TDropFileTarget dft;
  // The list's menu: add files, the watermark and settings of the entry it was opened on, and the
  // preview of the converting entry.
  ddui::TDDUIPopupMenu pmtask;

  // What the user is asked and what the desktop opens; tests answer them themselves.
  std::function<std::vector<std::string>()> ChooseFiles;
  std::function<std::optional<std::string>()> ChooseFolder;
  std::function<bool(const std::string &target)> OpenWithDesktop;
  // The output settings and watermark windows of a waiting task, true when the task changed;
  // OpenSettings and OpenWater unless a test answers them.
  std::function<bool(TTaskItem &task)> ConfigSetDialog, WatermarkDialog;

  bool Busy() const { return Control->Busy; }
  // Starts importing files for a device, reporting each step to the dialog; false while busy.
  bool BeginImport(const std::vector<std::string> &files, std::uint8_t device, TFrmLoad &dialog);
  // The oldest name waiting to be reported, for the main window's notices.
  std::optional<TFailedFile> FailedFile() { return Control->FailedFile.Pop(); }

  // The bottom bar as the model's state says.
  TTaskBarState BarState() const;
  void UpdateControls();
  // Captions, hints and texts from the current language.
  void Translate();

  // The commands of the bar and of an entry's buttons.
  void AddClick();
  void SetFolderClick();
  void GoClick();
  void PlayEntry(int index);
  void OpenConfigSet(int index);
  void OpenWatermark(int index);
  // Shows the frames of the converting entry; the window closes with the batch.
  void OpenPreview(int index);

  // The button of the list's focus entry that has the keyboard (None: the entry itself).
  TRowPart FocusPart() const { return focusPart_; }
  // The entry button under the pointer and the one held down (None when none).
  TRowPart HotPart() const { return hotPart_; }
  TRowPart PressedPart() const { return pressedPart_; }
  TTaskRowLook RowLook(int index) const;
  const TTaskRowArt &Art() const { return art_; }

  // The dialogs over one task, from its row or the task menu (FrmTaskDialogs.cpp). They open
  // only for a waiting task; true when the task was changed.
  bool OpenSettings(TTaskItem &task);
  bool OpenWater(TTaskItem &task);
  // The dialog over a task while it is open.
  class TFrmConfigSet *SettingsDialog() const {
    return settings_;
  }
  class Tfrmwater *WaterDialog() const {
    return water_;
  }
  // The preview window while it is open.
  class TFrmPreview *Preview() const;

protected:
  void Resized() override;

private:
  void EntryAdded(int index) override;
  void EntryChanged(int index) override;
  void EntryRemoved(int index) override;

  void makeList();
  void makeBar();
  void makeMenu(const std::string &skinDir);
  void menuOpening(const ddui::TDDUILvItem *item);
  void wireControl();
  void drawEntry(ddui::TDduiSurface &canvas, ddui::TDDUILvItem *item);
  void drawEmptyList(ddui::TDduiSurface &canvas);
  void itemMouseMove(ddui::TDDUILvItem *item, int x, int y);
  void itemMouseDown(ddui::TDDUILvItem *item);
  void itemMouseUp(ddui::TDDUILvItem *item, int x, int y);
  void setHot(ddui::TDDUILvItem *item, TRowPart part, int x, int y);
  void clearHot();
  void runLater(const TTaskItem &task, TRowPart part);
  void runPending();
  // The keys of the list (FrmTaskKeys.cpp): Tab and Shift+Tab go through the focus entry's
  // buttons, Space and Enter press the focused one; Enter on the entry itself does what a click
  // on its picture does, Delete what its close button does.
  void listKeyDown(int key, ddui::TShiftState shift, bool &handled);
  void listTabbedIn(bool backwards);
  bool stepFocusPart(bool backwards);
  bool entryButtonsEnabled() const;
  void setFocusPart(TRowPart part);
  TTaskItem *focusTask() const;
  void closePreviewWhenIdle();
  void dropFiles(const std::vector<std::string> &files);
  TTaskItem &taskOf(const ddui::TDDUILvItem *item) const;

  AppState &state_;
  TTaskPageHost host_;
  TFrmLoad *dialog_ = nullptr;
  class TFrmConfigSet *settings_ = nullptr;
  class Tfrmwater *water_ = nullptr;
  std::unique_ptr<class TFrmPreview> preview_;
  TTaskRowArt art_;
  int languageListener_ = 0;
  ddui::TDDUILvItem *hotItem_ = nullptr, *pressedItem_ = nullptr;
  TRowPart hotPart_ = TRowPart::None, pressedPart_ = TRowPart::None;
  TRowPart focusPart_ = TRowPart::None;
  // A click on an entry's button runs after the list has finished with the pointer event: it
  // may ask a question or remove the entry.
  const TTaskItem *pendingTask_ = nullptr;
  TRowPart pendingPart_ = TRowPart::None;
  platform::Timer pendingTimer_;
  // The task of the entry the menu was last opened on.
  const TTaskItem *menuTask_ = nullptr;
  // Each entry's thumbnail, kept smoothly scaled to the device pixels it was last drawn on (a
  // task's thumbnail never changes once made); dropped with its entry.
  std::unordered_map<const TTaskItem *, ddui::TDduiSmoothPicture> thumbnails_;
};

} // namespace tarvo::app
