#include "app/FrmMain.h"

#include "app/FrmHome.h"
#include "app/FrmLoad.h"
#include "app/FrmTask.h"
#include "app/MainFrame.h"
#include "core/SystemHelpers.h"
#include "i18n/Language.h"

#include <cstdio>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kCommandFileDelayMs = 100;
// Pnlwork's margins: left, top, right, bottom.
constexpr int kWorkLeft = 7, kWorkTop = 70, kWorkRight = 7, kWorkBottom = 31;

const char *const kTabKeys[3] = {"FrmQMXMain.BtnTabHome.caption",
                                 "FrmQMXMain.Btntabconvert.caption",
                                 "FrmQMXMain.Btntabfile.caption"};
const char *const kTabDefaults[3] = {"Home", "Converting", "File"};

} // namespace

std::string TabCaption(const std::string &base, std::size_t count) {
  return count > 0 ? base + " (" + std::to_string(count) + ")" : base;
}

TTabIcons TabIcons(int selectedPage) {
  return {selectedPage == pgHome ? 1 : 0, selectedPage == pgConverting ? 3 : 2,
          selectedPage == pgFile ? 5 : 4};
}

TFrmMain::TFrmMain(AppState &state, std::string skinDir)
    : state_(state), skinDir_(std::move(skinDir)), commandTimer_([this] { addCommandFiles(); }) {
  form_ = MakeMainFrame(skinDir_, error_);
  if (!form_)
    return;
  TDDUIForm::SetMainForm(form_.get());
  Pnlwork = new TDduiFrameControl(form_.get());
  Pnlwork->Name = "Pnlwork";
  form_->OnDduiCloseQuery = [this](TDDUIForm *, bool &canClose) { canClose = CloseQuery(); };
  form_->OnUserChangeFormSize = [this](TDDUIForm *) { layout(); };
  form_->OnDduiFormMax = [this](TDDUIForm *) { layout(); };
  form_->OnDduiFormRestore = [this](TDDUIForm *) { layout(); };
  layout();
  SelectTab(pgHome);
  TranslateMainWindow();
  languageListener_ = i18n::AddLanguageListener([this] { TranslateMainWindow(); });
}

TFrmMain::~TFrmMain() {
  if (languageListener_)
    i18n::RemoveLanguageListener(languageListener_);
  if (form_ && TDDUIForm::MainForm() == form_.get())
    TDDUIForm::SetMainForm(nullptr);
}

void TFrmMain::layout() {
  Pnlwork->SetBounds(kWorkLeft, kWorkTop, form_->Width() - kWorkLeft - kWorkRight,
                     form_->Height() - kWorkTop - kWorkBottom);
  for (TDduiControl *page : Pnlwork->Children())
    page->SetBounds(0, 0, Pnlwork->Width(), Pnlwork->Height());
}

void TFrmMain::Show() {
  form_->Show();
}

Tfrmhome *TFrmMain::makeHome() {
  return new Tfrmhome(Pnlwork, skinDir_,
                      [this](const std::vector<std::string> &files, std::uint8_t device) {
                        AddFiles(files, device);
                      });
}

TFrmTask *TFrmMain::makeTaskPage() {
  TTaskPageHost host;
  host.ShowMessageBox = [this](const std::string &text, const std::string &caption, int kind,
                               int icon) { return ShowMessageBox(text, caption, kind, icon); };
  host.UpdateTabCaption = [this](int kind) { UpdateTabCaption(kind); };
  host.PostNotice = [this](int message) { platform::postMessage(*this, message); };
  host.AddFiles = [this](const std::vector<std::string> &files) {
    AddFiles(files, home_ ? home_->LastDevice : 0);
  };
  return new TFrmTask(Pnlwork, state_, skinDir_, std::move(host));
}

void TFrmMain::ShowPage(int page) {
  if (page == pgHome && !home_)
    home_ = makeHome();
  if (page == pgConverting && !task_)
    task_ = makeTaskPage();
  TDduiControl *wanted = page == pgHome         ? static_cast<TDduiControl *>(home_)
                         : page == pgConverting ? static_cast<TDduiControl *>(task_)
                                                : nullptr;
  for (TDduiControl *other : Pnlwork->Children())
    if (other != wanted)
      other->SetVisible(false);
  if (wanted) {
    wanted->SetBounds(0, 0, Pnlwork->Width(), Pnlwork->Height());
    wanted->SetVisible(true);
  }
  if (page == pgFile)
    UpdateTabCaption(2);
  Pnlwork->Invalidate();
}

void TFrmMain::SelectTab(int page) {
  selected_ = page;
  ShowPage(page);
}

void TFrmMain::UpdateTabCaption(int kind) {
  const std::string base = i18n::Translate("Translation", kTabKeys[kind], kTabDefaults[kind]);
  std::size_t count = 0;
  if (kind == pgConverting && task_)
    count = std::size_t(task_->Tasks.Count());
  else if (kind == pgFile)
    count = state_.Outputs.count();
  tabCaptions_[kind] = TabCaption(base, count);
}

void TFrmMain::AddFiles(const std::vector<std::string> &files, std::uint8_t device) {
  if (files.empty())
    return;
  SelectTab(pgConverting);
  if (!task_ || task_->Busy() || loadDialog_)
    return;
  TFrmLoad dialog(skinDir_, *form_, files);
  if (!task_->BeginImport(files, device, dialog))
    return;
  loadDialog_ = &dialog;
  dialog.ShowModal();
  loadDialog_ = nullptr;
}

int TFrmMain::ShowMessageBox(const std::string &text, const std::string &caption, int kind,
                             int icon) {
  if (MessageBox)
    return MessageBox(text, caption, kind, icon);
  std::fprintf(stderr, "tarvo: %s: %s\n", caption.c_str(), text.c_str());
  return kind == kMbYesNo ? kIdNo : kIdOk;
}

void TFrmMain::messageReceived(int number, std::intptr_t, std::intptr_t) {
  if (number == kMsgAddFailed)
    showNotice("addfileError", "Can't add File:");
  else if (number == kMsgThumbFailed)
    showNotice("ScreenShotError", "Can't Get ScreenShot:");
}

void TFrmMain::showNotice(const char *key, const char *fallback) {
  if (!task_)
    return;
  std::optional<std::string> file = task_->FailedFile();
  if (!file)
    return;
  ShowMessageBox(i18n::Translate("Message", key, fallback) + *file,
                 i18n::Translate("Translation", "Error", "Error"), kMbOk, kIconError);
}

void TFrmMain::ScheduleCommandFile(const std::string &path) {
  state_.CommandFile = path;
  if (FileExistsEx(path))
    commandTimer_.start(kCommandFileDelayMs, true);
}

void TFrmMain::addCommandFiles() {
  const std::vector<std::string> files = ReadCommandFile(state_.CommandFile);
  std::printf("tarvo: %zu file(s) to add from %s\n", files.size(), state_.CommandFile.c_str());
  std::fflush(stdout);
  AddFiles(files, 0);
}

bool TFrmMain::CloseQuery() {
  if (!task_ || !task_->Control->Converting())
    return true;
  const int answer = ShowMessageBox(
      i18n::Translate("Message", "ExitProgram", "Video(s) converting. Are you sure to exit?"),
      i18n::Translate("Translation", "Confirm", "Confirmation"), kMbYesNo, kIconQuestion);
  if (answer != kIdYes)
    return false;
  state_.Exiting = true;
  task_->Control->StopConversion();
  return true;
}

void TFrmMain::TranslateMainWindow() {
  for (int page = 0; page < 3; ++page)
    UpdateTabCaption(page);
}

} // namespace tarvo::app
