/*
 * Shows the conversion tasks as a list with a bar below it and a popup menu, while TTaskControl
 * holds the queue logic and reports back through the hooks set in wireControl. Tasks calls
 * EntryAdded, EntryChanged and EntryRemoved, and each list item's Data points at its task, so rows
 * and tasks match by index. A row button works through hot and pressed state: a release on the
 * part that was pressed stores the action and starts a zero-delay timer, and runPending finds the
 * task again before acting. The file, folder, open and dialog hooks are std::function members,
 * filled with desktop defaults in the constructor.
 */
#include "app/FrmTask.h"

#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIImage.h"
#include "app/Dialog.h"
#include "app/FrmLoad.h"
#include "app/FrmPreview.h"
#include "app/MenuLook.h"
#include "app/PictureImage.h"
#include "core/SystemHelpers.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "platform/Shell.h"

#include <algorithm>
#include <cstdio>

namespace tarvo::app {

using namespace ddui;

namespace {

// Kind, icon and answer codes passed to host_.ShowMessageBox or compared with what it returns.
constexpr int kBoxOk = 4;
constexpr int kBoxYesNo = 3;
constexpr int kIconWarning = 0;
constexpr int kIconError = 1;
constexpr int kIconInformation = 2;
constexpr int kAnswerYes = 6;
constexpr TColor kGrey = RGBColor(0x38, 0x38, 0x38);

struct TPartHint {
  TRowPart part;
  const char *key, *fallback;
};
// The hint text for each row button. PartHint returns "" for any part not listed, such as None.
constexpr TPartHint kPartHints[] = {{TRowPart::Play, "Play", "Play Video"},
                                    {TRowPart::Preview, "Preview", "Preview"},
                                    {TRowPart::Settings, "Setting", "Settings"},
                                    {TRowPart::Watermark, "Watermark", "WaterMark"},
                                    {TRowPart::Close, "CloseItem", "Close Task"}};

// pmtask's items in order; captions under section "Translation" by the item's name.
struct TMenuEntry {
  const char *name, *fallback;
};
// Menu items are created in this order, and Translate reads this table by menu position, so it
// must match TMenuIndex and pmtask's item count.
constexpr TMenuEntry kMenuEntries[] = {
    {"pmAdd", "Add a video.."},         {"N1", "-"}, {"pmWaterMark", "WaterMark"},
    {"pmSettings", "Convert Settings"}, {"N2", "-"}, {"pmPreview", "Preview"}};
// The separators N1 and N2 sit at positions 1 and 4, which have no index here.
enum TMenuIndex { miAdd = 0, miWatermark = 2, miSettings = 3, miPreview = 5 };

std::string PartHint(TRowPart part) {
  for (const TPartHint &hint : kPartHints)
    if (hint.part == part)
      return i18n::Translate("Message", hint.key, hint.fallback);
  return {};
}

} // namespace

// Skin load failures are printed to stderr, and construction goes on without that art.
TFrmTask::TFrmTask(TDduiControl *parent, AppState &state, const std::string &skinDir,
                   TTaskPageHost host)
    : TDduiFrameControl(parent), Store(Tasks, SavedTasksPath(state.DataDir)), state_(state),
      host_(std::move(host)), pendingTimer_([this] { runPending(); }) {
  Name = "frmtask";
  Converter.Overwrite = state_.Config.OverWrite ? 1 : 0;
  Converter.AppPath = state_.ExeDir;
  Converter.OutputPath = state_.Config.OutPath;
  std::string error;
  if (!art_.Load(skinDir, platform::deviceScale(), error))
    std::fprintf(stderr, "tarvo: %s\n", error.c_str());
  // The list comes first: its scroll bar skin, Prepare and the menu's PopupMenu all need lvtask.
  makeList();
  if (!LoadListScrollBar(lvtask->VerScrollRes, skinDir, platform::deviceScale(), error))
    std::fprintf(stderr, "tarvo: %s\n", error.c_str());
  lvtask->Prepare(); // the bar takes its skin from here
  makeBar();
  makeMenu(skinDir);
  if (!DDUIPanel1->LoadSkins(skinDir, platform::deviceScale(), error))
    std::fprintf(stderr, "tarvo: %s\n", error.c_str());
  // Control is created in wireControl, so this must run before FrameSizes is set on the next line.
  wireControl();
  Control->FrameSizes = tasks::SizeConfig::load(state_.ResourceDir + "sizeconfig.txt");
  ChooseFiles = [] { return platform::openFileDialog("", "", "", true); };
  ChooseFolder = [] { return platform::BrowseForFolder("", "desktop"); };
  OpenWithDesktop = [](const std::string &target) { return platform::ShellOpen(target); };
  ConfigSetDialog = [this](TTaskItem &task) { return OpenSettings(task); };
  WatermarkDialog = [this](TTaskItem &task) { return OpenWater(task); };
  // After subscribing, the tasks already in Tasks are replayed through EntryAdded in index order,
  // so the list starts level with the store.
  Tasks.AddObserver(this);
  for (int i = 0; i < Tasks.Count(); ++i)
    EntryAdded(i);
  Translate();
  // Each language change retranslates the page. The destructor removes the listener before the
  // page goes away.
  languageListener_ = i18n::AddLanguageListener([this] { Translate(); });
  UpdateControls();
}

TFrmTask::~TFrmTask() {
  i18n::RemoveLanguageListener(languageListener_);
  Tasks.RemoveObserver(this);
}

void TFrmTask::makeList() {
  lvtask = new TDDUIListView(this);
  lvtask->Name = "lvtask";
  lvtask->ViewStyle = TViewStyle::TvsList;
  lvtask->Itemheight = kTaskRowHeight;
  lvtask->MarginItem = 0;
  lvtask->HotTrack = true;
  lvtask->MultiSelect = false;
  lvtask->BorderColor = clNone;
  // Rows are drawn from the list's origin, with no offset.
  lvtask->OnItemsDrawOffSet = [](TDDUIListView *, int &left, int &top) { left = top = 0; };
  // Setting deflt to false stops the default drawing, so drawEntry paints the whole row.
  lvtask->OnItemOwnerDraw = [this](TDduiSurface &canvas, int, TDDUILvItem *item, bool &deflt) {
    deflt = false;
    drawEntry(canvas, item);
  };
  // The "drag a file" placeholder is painted only when the list is empty.
  lvtask->OnDrawBackGround = [this](TDduiSurface &canvas, const TRect &) {
    if (lvtask->Count() == 0)
      drawEmptyList(canvas);
  };
  lvtask->OnItemMouseMove = [this](TDDUIListView *, TDduiSurface &, TDDUILvItem *item, TShiftState,
                                   int x, int y) { itemMouseMove(item, x, y); };
  lvtask->OnItemMouseDown = [this](TDDUIListView *, TDduiSurface &, TDDUILvItem *item, TShiftState,
                                   int, int) { itemMouseDown(item); };
  lvtask->OnItemMouseUP = [this](TDDUIListView *, TDduiSurface &, TDDUILvItem *item, TShiftState,
                                 int x, int y) { itemMouseUp(item, x, y); };
  // Moving over empty list space clears any hot or pressed button.
  lvtask->OnMouseMove = [this](TDduiControl *, TShiftState, int x, int y) {
    if (!lvtask->ItemAt(x, y))
      clearHot();
  };
  lvtask->OnKeyDown = [this](TDDUIListView *, int key, TShiftState shift, bool &handled) {
    listKeyDown(key, shift, handled);
  };
  lvtask->OnTabbedIn = [this](TDDUIListView *, bool backwards) { listTabbedIn(backwards); };
  // A press on the list clears the keyboard-focused button.
  lvtask->OnMouseDown = [this](TDduiControl *, TMouseButton, TShiftState, int, int) {
    setFocusPart(TRowPart::None);
  };
  lvtask->OnMouseLeave = [this](TDduiControl *) {
    clearHot();
    lvtask->Invalidate();
  };
  dft.DragTypes = dtMove | dtLink;
  dft.SetTarget(lvtask);
  // While files are imported or converted the list takes no drop.
  dft.OnGetDropEffect = [this](TCustomDropTarget *, TShiftState, TPoint, int &effect) {
    if (Busy())
      effect = DROPEFFECT_NONE;
  };
  dft.OnDrop = [this](TCustomDropTarget *, TShiftState, TPoint, int &effect) {
    if (Busy())
      effect = DROPEFFECT_NONE;
    else
      dropFiles(dft.Files);
  };
}

void TFrmTask::makeMenu(const std::string &skinDir) {
  DressPopupMenu(pmtask, skinDir, kGrey);
  for (const TMenuEntry &entry : kMenuEntries)
    pmtask.AddItem(entry.fallback);
  pmtask.Items(miAdd)->OnClick = [this](TDDUIMenuItem *) { AddClick(); };
  pmtask.Items(miWatermark)->OnClick = [this](TDDUIMenuItem *) {
    // The menu's task is found again by pointer, and the action runs only when IndexOf finds it.
    if (const int index = Tasks.IndexOf(menuTask_); index >= 0)
      OpenWatermark(index);
  };
  pmtask.Items(miPreview)->OnClick = [this](TDDUIMenuItem *) {
    if (const int index = Tasks.IndexOf(menuTask_); index >= 0)
      OpenPreview(index);
  };
  pmtask.Items(miSettings)->OnClick = [this](TDDUIMenuItem *) {
    if (const int index = Tasks.IndexOf(menuTask_); index >= 0)
      OpenConfigSet(index);
  };
  lvtask->PopupMenu = &pmtask;
  lvtask->OnMenuPopup = [this](TDDUIListView *, TDDUILvItem *item) { menuOpening(item); };
}

void TFrmTask::menuOpening(const TDDUILvItem *item) {
  // The item is null when the menu opens over empty space, which disables the task items.
  menuTask_ = item ? &taskOf(item) : nullptr;
  // As on the entry's buttons: a converting task keeps its settings and watermark.
  const bool waiting = menuTask_ && menuTask_->Status == tsWaiting;
  pmtask.Items(miWatermark)->Enabled = waiting;
  pmtask.Items(miSettings)->Enabled = waiting;
  // Adding is disabled while files are imported or converted, as on the bar.
  pmtask.Items(miAdd)->Enabled = !Busy();
  pmtask.Items(miPreview)->Enabled = menuTask_ && CanPreview(*menuTask_);
}

void TFrmTask::makeBar() {
  DDUIPanel1 = new TTaskBar(this);
  // Each bar button forwards to Control or to the page's click handlers.
  DDUIPanel1->BtnAction->Onclick = [this](TDduiControl *) { Control->Action(); };
  DDUIPanel1->BtnStop->Onclick = [this](TDduiControl *) { Control->StopConversion(); };
  DDUIPanel1->btnadd->Onclick = [this](TDduiControl *) { AddClick(); };
  DDUIPanel1->btngo->Onclick = [this](TDduiControl *) { GoClick(); };
  DDUIPanel1->BtnSetfolder->Onclick = [this](TDduiControl *) { SetFolderClick(); };
  // The folder box starts at the configured output path.
  DDUIPanel1->EdtFolder->SetText(state_.Config.OutPath);
}

void TFrmTask::wireControl() {
  TTaskControlHost control;
  control.ShowError = [this](const std::string &text) {
    host_.ShowMessageBox(text, i18n::Translate("Translation", "Error", "Error"), kBoxOk,
                         kIconError);
  };
  control.ShowInformation = [this](const std::string &text) {
    host_.ShowMessageBox(text, i18n::Translate("Translation", "Information", "Information"), kBoxOk,
                         kIconInformation);
  };
  // Removal goes ahead only when the Yes/No box returns kAnswerYes.
  control.ConfirmRemove = [this](const std::string &text) {
    return host_.ShowMessageBox(text, i18n::Translate("Translation", "Warning", "Warning"),
                                kBoxYesNo, kIconWarning) == kAnswerYes;
  };
  control.UpdateControls = [this] { UpdateControls(); };
  control.UpdateTabCaption = [this](int kind) { host_.UpdateTabCaption(kind); };
  control.Exiting = [this] { return state_.Exiting; };
  control.PostAddFailed = [this] { host_.PostNotice(kMsgAddFailed); };
  control.PostThumbFailed = [this] { host_.PostNotice(kMsgThumbFailed); };
  control.QueueFinished = [this] {
    if (host_.QueueFinished)
      host_.QueueFinished();
  };
  // When the import ends, the load dialog is closed and dialog_ is cleared, so BeginImport can run
  // again.
  control.ImportEnded = [this] {
    if (dialog_)
      dialog_->Close();
    dialog_ = nullptr;
  };
  Control = std::make_unique<TTaskControl>(Tasks, Converter, state_.Config, state_.Outputs,
                                           std::move(control));
}

void TFrmTask::Resized() {
  // The list fills the height above the bar, clamped at zero, and the bar sits at the bottom.
  lvtask->SetBounds(0, 0, Width(), std::max(0, Height() - kTaskBarHeight));
  DDUIPanel1->SetBounds(0, Height() - kTaskBarHeight, Width(), kTaskBarHeight);
}

bool TFrmTask::BeginImport(const std::vector<std::string> &files, std::uint8_t device,
                           TFrmLoad &dialog) {
  // An import is refused while Control is busy or a load dialog is already attached.
  if (Control->Busy || dialog_)
    return false;
  // The worker posts its steps; a dialog that is gone by then drops them.
  Control->Host().ImportStep = [&dialog](int) { platform::postMessage(dialog, kMsgLoadStep); };
  dialog.OnCancel = [this] { Control->CancelImport(); };
  dialog_ = &dialog;
  // If Control refuses the files, dialog_ is cleared, so the refusal does not block later imports.
  if (!Control->BeginImport(files, device)) {
    dialog_ = nullptr;
    return false;
  }
  UpdateControls();
  return true;
}

TTaskBarState TFrmTask::BarState() const {
  // The bar's state comes from the converter state, the task count and whether Control is busy.
  return TaskBarState(Converter.State, Tasks.Count(), Control->Busy);
}

void TFrmTask::UpdateControls() {
  DDUIPanel1->Apply(BarState());
  DDUIPanel1->ShowQueueTimeLeft(Control->QueueSecondsLeft());
  lvtask->Invalidate();
  // Every update also gives the open preview a chance to close once conversion is idle.
  closePreviewWhenIdle();
}

void TFrmTask::Translate() {
  TDduiFont font = i18n::LanguageFont();
  font.color = kGrey;
  lvtask->Font = font;
  DDUIPanel1->Translate();
  // All menu font states take the language font in grey. After the loop, the disabled state is
  // given a lighter colour.
  for (TDduiFont *menuFont : {&pmtask.FontNormal, &pmtask.FontOver, &pmtask.FontDown,
                              &pmtask.FontDisable, &pmtask.FontSelect}) {
    i18n::CopyFont(*menuFont, font);
    menuFont->color = kGrey;
  }
  pmtask.FontDisable.color = RGBColor(0xA0, 0xA8, 0xB4);
  // Menu item i takes its caption from kMenuEntries[i], and separators are skipped.
  for (int i = 0; i < pmtask.Count(); ++i)
    if (!pmtask.Items(i)->IsSeparator())
      pmtask.Items(i)->SetCaption(
          i18n::Translate("Translation", kMenuEntries[i].name, kMenuEntries[i].fallback));
  lvtask->Invalidate();
}

// --- entries ---------------------------------------------------------------------------------

TTaskItem &TFrmTask::taskOf(const TDDUILvItem *item) const {
  // Data is set to the task's address in EntryAdded.
  return *static_cast<TTaskItem *>(item->Data);
}

void TFrmTask::EntryAdded(int index) {
  // The item is appended to the list with its caption and a pointer to the task at that index.
  auto *item = new TDDUILvItem;
  item->SetCaption(Tasks.Entry(index).Caption);
  item->Data = &Tasks.Task(index);
  lvtask->AddItem(item);
}

void TFrmTask::EntryChanged(int index) {
  // A change redraws only that row, plus the queue time left on the bar.
  lvtask->RedrawItem(lvtask->Items(index), true);
  DDUIPanel1->ShowQueueTimeLeft(Control->QueueSecondsLeft());
}

void TFrmTask::EntryRemoved(int index) {
  TDDUILvItem *item = lvtask->Items(index);
  // A removed row loses its hot and pressed marks before its item is deleted.
  if (item == hotItem_ || item == pressedItem_) {
    // Its task is gone already: the row's marks are dropped without drawing it again.
    if (item == hotItem_)
      hotItem_ = nullptr;
    if (item == pressedItem_) {
      pressedItem_ = nullptr;
      pressedPart_ = TRowPart::None;
    }
    clearHot();
  }
  // A pending action, focus, menu target or thumbnail for the removed task is dropped, so none of
  // them outlives the task.
  if (pendingTask_ == item->Data)
    pendingTask_ = nullptr;
  if (item == lvtask->FocusItem())
    setFocusPart(TRowPart::None);
  if (menuTask_ == item->Data)
    menuTask_ = nullptr;
  thumbnails_.erase(static_cast<const TTaskItem *>(item->Data));
  lvtask->DeleteItem(item);
  lvtask->Invalidate();
}

TTaskRowLook TFrmTask::RowLook(int index) const {
  const TDDUILvItem *item = lvtask->Items(index);
  TTaskRowLook look;
  look.Caption = item->Caption();
  look.Selected = item->Selected();
  // The close button shows on the hovered row, but not while busy.
  look.ShowClose = item == lvtask->HoveredItem() && !Busy();
  look.ShowProgress = Control->Converting();
  look.Hot = item == hotItem_ ? hotPart_ : TRowPart::None;
  look.Pressed = item == pressedItem_ ? pressedPart_ : TRowPart::None;
  look.Focus = lvtask->Focused() && item == lvtask->FocusItem() ? focusPart_ : TRowPart::None;
  look.PercentLabel = i18n::Translate("Message", "CurPrecent", "Current Precent:");
  // "Time left" is added only when Control can give an estimate for the task.
  if (std::optional<std::int64_t> left = Control->TaskSecondsLeft(taskOf(item)))
    look.TimeLeft = i18n::Translate("Message", "TimeLeft", "Time left:") + " " + SecondsText(*left);
  look.Font = lvtask->Font;
  return look;
}

void TFrmTask::drawEntry(TDduiSurface &canvas, TDDUILvItem *item) {
  const int index = lvtask->IndexOf(item);
  TTaskItem &task = taskOf(item);
  TTaskRowLook look = RowLook(index);
  // operator[] creates an empty cache entry on first use. The task's thumbnail is converted once,
  // while the entry is still empty.
  ddui::TDduiSmoothPicture &thumbnail = thumbnails_[&task];
  if (thumbnail.Empty() && !task.Thumbnail.empty())
    thumbnail.SetPicture(PngOfPicture(task.Thumbnail));
  look.Thumbnail = &thumbnail;
  // The frame size text is rebuilt on each draw from the current size settings.
  task.FrameSizeText =
      Control->FrameSizes.frameSizeText(task.FrameSize, task.SrcWidth, task.SrcHeight);
  LayTaskRow(task, item->ItemRect, look.ShowClose);
  DrawTaskRow(canvas, item->ItemRect, task, look, art_);
}

void TFrmTask::drawEmptyList(TDduiSurface &canvas) {
  const int w = lvtask->Width(), h = lvtask->Height();
  // A 120-pixel image is centred 40 pixels above the middle, with text 100 pixels below the centre
  // square's top. For a 600x400 list: x0 = 240, y0 = 140, image at 240,100 to 360,220, text band
  // from y 240 to 260.
  const int x0 = (w - 120) / 2, y0 = (h - 120) / 2;
  DrawPngAt(art_.imgbank[bkEmptyList], canvas, {x0, y0 - 40, x0 + 120, y0 + 80});
  TDduiFont font = lvtask->Font;
  font.pointSize = 9;
  font.bold = true;
  font.color = kGrey;
  DrawSurfaceText(canvas, font, {10, y0 + 100, w - 10, y0 + 120},
                  platform::tfCenter | platform::tfSingleLine | platform::tfNoPrefix,
                  i18n::Translate("Message", "Dragfile", "Please Drag File to list"));
}

// --- the buttons of an entry -----------------------------------------------------------------

void TFrmTask::setHot(TDDUILvItem *item, TRowPart part, int x, int y) {
  // Nothing is redrawn when the hot row and part are unchanged.
  if (item == hotItem_ && part == hotPart_)
    return;
  TDDUILvItem *old = hotItem_;
  // Part None clears the hot row, whatever row was passed.
  hotItem_ = part == TRowPart::None ? nullptr : item;
  hotPart_ = part;
  // The row that lost the mark and the row that gained it are both redrawn.
  if (old && old != hotItem_)
    lvtask->RedrawItem(old, true);
  if (hotItem_)
    lvtask->RedrawItem(hotItem_, true);
  // Without a top layer there is nowhere to show a hint.
  TDDUIForm *top = TopLayer();
  if (!top)
    return;
  if (hotItem_)
    top->Window().showHint(PartHint(part), lvtask->ToTopLayer({x, y}));
  else
    top->Window().hideHint();
}

void TFrmTask::clearHot() {
  // Clearing hot also releases a press, so leaving the list cancels a half-finished click.
  setHot(nullptr, TRowPart::None, 0, 0);
  if (pressedItem_) {
    TDDUILvItem *pressed = pressedItem_;
    pressedItem_ = nullptr;
    pressedPart_ = TRowPart::None;
    lvtask->RedrawItem(pressed, true);
  }
}

void TFrmTask::itemMouseMove(TDDUILvItem *item, int x, int y) {
  setHot(item, TaskRowPartAt(taskOf(item), {x, y}), x, y);
}

void TFrmTask::itemMouseDown(TDDUILvItem *item) {
  // A press counts only on a button that is already hot.
  if (item != hotItem_)
    return;
  pressedItem_ = item;
  pressedPart_ = hotPart_;
  lvtask->RedrawItem(item, true);
}

void TFrmTask::itemMouseUp(TDDUILvItem *item, int x, int y) {
  // The press is released and redrawn on every mouse-up, wherever it ends.
  const TRowPart pressed = item == pressedItem_ ? pressedPart_ : TRowPart::None;
  pressedItem_ = nullptr;
  pressedPart_ = TRowPart::None;
  lvtask->RedrawItem(item, true);
  // Released away from the button it went down on: nothing runs.
  if (pressed == TRowPart::None || TaskRowPartAt(taskOf(item), {x, y}) != pressed)
    return;
  // The task's address and part are kept for runPending.
  runLater(taskOf(item), pressed);
}

void TFrmTask::runLater(const TTaskItem &task, TRowPart part) {
  pendingTask_ = &task;
  pendingPart_ = part;
  // Zero delay, so the action runs after the mouse-up handler returns rather than inside it.
  pendingTimer_.start(0, true);
}

void TFrmTask::runPending() {
  // The task is found again, so a task removed in the meantime runs nothing.
  const int index = Tasks.IndexOf(pendingTask_);
  const TRowPart part = pendingPart_;
  pendingTask_ = nullptr;
  pendingPart_ = TRowPart::None;
  if (index < 0)
    return;
  switch (part) {
  case TRowPart::Play:
    PlayEntry(index);
    break;
  case TRowPart::Preview:
    OpenPreview(index);
    break;
  case TRowPart::Settings:
    OpenConfigSet(index);
    break;
  case TRowPart::Watermark:
    OpenWatermark(index);
    break;
  case TRowPart::Close:
    // After a removal the hint of the deleted row's button is hidden.
    if (Control->RemoveEntry(index) && TopLayer())
      TopLayer()->Window().hideHint();
    break;
  case TRowPart::None:
    break;
  }
}

void TFrmTask::PlayEntry(int index) {
  const TTaskItem &task = Tasks.Task(index);
  // Opens the source with the desktop, but only when the task is not converting and the file
  // exists.
  if (task.Status != tsConverting && FileExistsEx(task.Source.FileName))
    OpenWithDesktop(task.Source.FileName);
}

void TFrmTask::OpenConfigSet(int index) {
  TTaskItem &task = Tasks.Task(index);
  // Only waiting tasks can be edited. The dialog returns false when nothing changed.
  if (task.Status != tsWaiting || !ConfigSetDialog)
    return;
  if (!ConfigSetDialog(task))
    return;
  // The task's index is found again after the dialog, and Changed notifies the observers, which
  // redraws the row through EntryChanged.
  if (const int now = Tasks.IndexOf(&task); now >= 0)
    Tasks.Changed(now);
}

void TFrmTask::OpenWatermark(int index) {
  TTaskItem &task = Tasks.Task(index);
  if (task.Status != tsWaiting || !WatermarkDialog)
    return;
  if (!WatermarkDialog(task))
    return;
  if (const int now = Tasks.IndexOf(&task); now >= 0)
    Tasks.Changed(now);
}

// --- the bar ---------------------------------------------------------------------------------

void TFrmTask::AddClick() {
  // Adding files is ignored while busy. An empty choice, such as a cancelled dialog, adds nothing.
  if (Busy())
    return;
  const std::vector<std::string> files = ChooseFiles();
  if (!files.empty())
    host_.AddFiles(files);
}

void TFrmTask::dropFiles(const std::vector<std::string> &files) {
  if (!files.empty())
    host_.AddFiles(files);
}

void TFrmTask::GoClick() {
  // Opens the folder box's text as it stands, which may differ from the configured path.
  OpenWithDesktop(DDUIPanel1->EdtFolder->Text());
}

void TFrmTask::SetFolderClick() {
  const std::optional<std::string> folder = ChooseFolder();
  if (!folder)
    return;
  // The chosen folder is given a trailing backslash and stored in the box, the configuration and
  // the converter, so all three agree.
  const std::string chosen = AddBackslash(*folder);
  DDUIPanel1->EdtFolder->SetText(chosen);
  state_.Config.OutPath = chosen;
  Converter.OutputPath = chosen;
}

} // namespace tarvo::app
