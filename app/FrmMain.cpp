/*
 * Builds the main window from its skin and then its work panel, tabs, footer and menu. Each page
 * is created the first time its tab is shown. AddFiles is the one path for adding files, from
 * Home, the task page and the command-line list file: it shows Converting and runs the import
 * under a modal TFrmLoad, which loadDialog_ points to only while it runs. Failure notices the task
 * page posts come back through messageReceived; while the message box is up they wait in
 * deferredNotices_ and are posted again after it closes. A language listener, added in the
 * constructor and removed in the destructor, retranslates the whole window.
 */
#include "app/FrmMain.h"

#include "app/AppMessageBox.h"
#include "app/FrmFile.h"
#include "app/FrmHome.h"
#include "app/FrmLoad.h"
#include "app/FrmTask.h"
#include "app/MainFrame.h"
#include "app/QueueNotice.h"
#include "core/SystemHelpers.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "platform/Shell.h"

#include <cstdio>
#include <utility>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kCommandFileDelayMs = 100;
// Pnlwork's margins: left, top, right, bottom.
constexpr int kWorkLeft = 7, kWorkTop = 70, kWorkRight = 7, kWorkBottom = 31;
// Gap in pixels between the last tab and the caption buttons.
constexpr int kTabsToButtons = 8;

const char *const kTabKeys[3] = {"FrmQMXMain.BtnTabHome.caption",
                                 "FrmQMXMain.Btntabconvert.caption",
                                 "FrmQMXMain.Btntabfile.caption"};
const char *const kTabDefaults[3] = {"Home", "Converting", "File"};

// Windows built elsewhere may not exist yet: their entries then do nothing.
void run(const std::function<void()> &action) {
  // Calling an empty std::function would throw bad_function_call; the check turns an unset action
  // into a no-op.
  if (action)
    action();
}

} // namespace

TFrmMain::TFrmMain(AppState &state, std::string skinDir)
    : state_(state), skinDir_(std::move(skinDir)), commandTimer_([this] { addCommandFiles(); }) {
  form_ = MakeMainFrame(skinDir_, error_);
  // Without the frame or the message box skin the form is dropped, so Made() is false. Nothing
  // else is built, and every pointer member stays null.
  if (!form_ || !SkinMessageBox(msgbx1, skinDir_, error_)) {
    form_.reset();
    return;
  }
  TDDUIForm::SetMainForm(form_.get());
  // On a small or dense screen the window shrinks to the work area, as maximised (the frame
  // alone keeps its designed size, for pictures of it).
  form_->KeepInWorkArea = true;
  // The current bounds are set again after KeepInWorkArea is turned on, so the new rule is applied
  // to them.
  form_->SetBounds(form_->Left(), form_->Top(), form_->Width(), form_->Height());
  Pnlwork = new TDduiFrameControl(form_.get());
  Pnlwork->Name = "Pnlwork";
  tabs_ =
      std::make_unique<TMainTabs>(form_.get(), skinDir_, [this](int page) { tabSelected(page); });
  footer_ = std::make_unique<TMainFooter>(form_.get());
  // Footer links look up Actions at click time, so actions assigned after construction still take
  // effect.
  footer_->OnCheckVersionClick = [this] { run(Actions.CheckNewVersion); };
  footer_->OnLikeClick = [this] { run(Actions.LikeIt); };
  Actions.OpenLink = [](const std::string &target) { platform::ShellOpen(target); };
  makeMenu();
  form_->OnDduiCloseQuery = [this](TDDUIForm *, bool &canClose) { canClose = CloseQuery(); };
  // Pages that hold a list lay it out again from their new size. The frame was drawn before the
  // controls moved, so the whole window is drawn again, once: not a control at a time as they
  // move.
  const auto resized = [this](TDDUIForm *) {
    // The previous lock state is restored rather than cleared, so an outer lock held by a caller
    // survives this handler.
    const bool locked = form_->GlobalLock();
    form_->SetGlobalLock(true);
    layout();
    form_->SetGlobalLock(locked);
    form_->RedrawAll();
  };
  form_->OnUserChangeFormSize = resized;
  form_->OnFirstFormShow = resized; // the caption buttons the tabs keep clear of exist from now
  form_->OnDduiFormMax = resized;
  form_->OnDduiFormRestore = resized;
  // Laid out before the first page is made, so the Home page gets the panel's real size.
  layout();
  SelectTab(pgHome);
  TranslateMainWindow();
  // The returned id is kept so the destructor can remove the listener.
  languageListener_ = i18n::AddLanguageListener([this] { TranslateMainWindow(); });
}

TFrmMain::~TFrmMain() {
  if (languageListener_)
    i18n::RemoveLanguageListener(languageListener_);
  // Cleared only if this form is still the main form, so a newer main form is left in place.
  if (form_ && TDDUIForm::MainForm() == form_.get())
    TDDUIForm::SetMainForm(nullptr);
}

void TFrmMain::makeMenu() {
  TMainMenuActions actions;
  // Menu links also go through Actions.OpenLink at click time, so replacing it redirects the
  // menu's links as well.
  actions.OpenLink = [this](const std::string &target) {
    if (Actions.OpenLink)
      Actions.OpenLink(target);
  };
  actions.Settings = [this] { run(Actions.Settings); };
  actions.About = [this] { run(Actions.About); };
  actions.ChooseLanguage = [this](const std::string &language) { chooseLanguage(language); };
  menu_ = std::make_unique<TMainMenu>(skinDir_, state_.ResourceDir, state_.Languages,
                                      std::move(actions));
  menu_->pmsys.AssociateForm = form_.get();
  form_->BtnPopuMenu = &menu_->pmsys;
}

void TFrmMain::chooseLanguage(const std::string &language) {
  if (language == state_.Config.Lang)
    return;
  // Config.Lang is passed to LoadLanguage, which may change it, so the language in use is copied
  // first.
  const std::string inUse = state_.Config.Lang;
  if (i18n::LoadLanguage(state_.ResourceDir, language, state_.Config.Lang) ==
      i18n::LoadResult::Loaded)
    return;
  // Stay with the language in use rather than fall back to English behind the user's back.
  i18n::LoadLanguage(state_.ResourceDir, inUse, state_.Config.Lang);
  // The menu's check mark goes back to the language actually in use.
  menu_->CheckLanguage(state_.Config.Lang);
  ShowMessageBox(std::string(i18n::kLanguageMissingMessage) + " (" +
                     i18n::LanguageFilePath(state_.ResourceDir, language) + ")",
                 i18n::Translate("Translation", "Error", "Error"), kMbOk, kIconError);
}

void TFrmMain::layout() {
  // A narrow window moves the tabs left, off their place under the title.
  tabs_->Place(form_->CaptionButtonsLeft() - kTabsToButtons);
  form_->TitleEnd = tabs_->BtnTabHome->Left();
  // A 1000×700 window gives a panel at (7, 70) of 1000 - 14 = 986 by 700 - 70 - 31 = 599.
  Pnlwork->SetBounds(kWorkLeft, kWorkTop, form_->Width() - kWorkLeft - kWorkRight,
                     form_->Height() - kWorkTop - kWorkBottom);
  // Every page created so far fills the panel, hidden or not.
  for (TDduiControl *page : Pnlwork->Children())
    page->SetBounds(0, 0, Pnlwork->Width(), Pnlwork->Height());
  footer_->Layout(form_->Width(), form_->Height());
}

void TFrmMain::Show() {
  form_->Show();
  form_->SetHints();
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
  // Posts to this window, so the notice comes back through messageReceived.
  host.PostNotice = [this](int message) { platform::postMessage(*this, message); };
  host.AddFiles = [this](const std::vector<std::string> &files) {
    // Files added from the task page use the device last chosen on Home, or 0 when Home was never
    // made.
    AddFiles(files, home_ ? home_->LastDevice : 0);
  };
  host.QueueFinished = [this] { NotifyQueueFinished(*form_, task_->Tasks); };
  return new TFrmTask(Pnlwork, state_, skinDir_, std::move(host));
}

TFrmFile *TFrmMain::makeFilePage() {
  return new TFrmFile(Pnlwork, state_, skinDir_, [this](int kind) { UpdateTabCaption(kind); });
}

void TFrmMain::ShowPage(int page) {
  // Pages are created on first use only; later calls reuse them.
  if (page == pgHome && !home_)
    home_ = makeHome();
  if (page == pgConverting && !task_)
    task_ = makeTaskPage();
  if (page == pgFile && !file_)
    file_ = makeFilePage();
  TDduiControl *wanted = page == pgHome         ? static_cast<TDduiControl *>(home_)
                         : page == pgConverting ? static_cast<TDduiControl *>(task_)
                                                : static_cast<TDduiControl *>(file_);
  // Every other child of the panel is hidden, so only one page shows.
  for (TDduiControl *other : Pnlwork->Children())
    if (other != wanted)
      other->SetVisible(false);
  if (wanted) {
    wanted->SetBounds(0, 0, Pnlwork->Width(), Pnlwork->Height());
    wanted->SetVisible(true);
  }
  // A page shown takes the language's texts, which may have changed while it was hidden.
  if (page == pgHome)
    home_->TranslateHomePage();
  if (page == pgFile) {
    file_->TranslateFilePage();
    file_->Refresh();
  }
  Pnlwork->Invalidate();
}

void TFrmMain::SelectTab(int page) {
  tabs_->ShowSelected(page);
  // ShowSelected updates the tab buttons; the tabs' own click callback goes straight to
  // tabSelected, since the clicked tab has already changed.
  tabSelected(page);
}

void TFrmMain::tabSelected(int page) {
  selected_ = page;
  ShowPage(page);
}

void TFrmMain::UpdateTabCaption(int kind) {
  // kind indexes the three-entry key tables, so only 0..2 is valid.
  const std::string base = i18n::Translate("Translation", kTabKeys[kind], kTabDefaults[kind]);
  std::size_t count = 0;
  // Home always gets 0, and Converting stays at 0 until the task page exists.
  if (kind == pgConverting && task_)
    count = std::size_t(task_->Tasks.Count());
  else if (kind == pgFile)
    count = state_.Outputs.count();
  tabs_->Button(kind)->SetCaption(TabCaption(base, count));
}

void TFrmMain::AddFiles(const std::vector<std::string> &files, std::uint8_t device) {
  // An empty list doesn't even switch tabs.
  if (files.empty())
    return;
  SelectTab(pgConverting);
  // Imports need the task page idle and no import dialog already up; otherwise the files are
  // dropped after the tab switch.
  if (!task_ || task_->Busy() || loadDialog_)
    return;
  // The dialog lives on the stack for the whole import, because ShowModal blocks until it is
  // closed.
  TFrmLoad dialog(skinDir_, *form_, files);
  if (!task_->BeginImport(files, device, dialog))
    return;
  // loadDialog_ is set only while the modal loop runs and cleared before the dialog is destroyed.
  loadDialog_ = &dialog;
  dialog.ShowModal();
  loadDialog_ = nullptr;
}

int TFrmMain::ShowMessageBox(const std::string &text, const std::string &caption, int kind,
                             int icon) {
  const int answer = ShowAppBox(msgbx1, text, caption, kind, icon, form_.get(), OnMessageBoxShown);
  // std::exchange empties the queue before reposting, so each waiting notice is posted once.
  if (!msgbx1.Showing())
    for (int notice : std::exchange(deferredNotices_, {}))
      platform::postMessage(*this, notice);
  return answer;
}

void TFrmMain::messageReceived(int number, std::intptr_t, std::intptr_t) {
  if (number != kMsgAddFailed && number != kMsgThumbFailed)
    return;
  // One box at a time: a second one would be refused and its file never named.
  if (msgbx1.Showing())
    deferredNotices_.push_back(number);
  else
    showNotice(number);
}

void TFrmMain::showNotice(int message) {
  // A notice without a task page, or with no failed file to name, shows nothing.
  if (!task_)
    return;
  std::optional<TFailedFile> file = task_->FailedFile();
  if (!file)
    return;
  const std::string text =
      message == kMsgAddFailed
          ? i18n::Translate("Message", "addfileError", "Can't add File:")
          : i18n::Translate("Message", "ScreenShotError", "Can't Get ScreenShot:");
  ShowMessageBox(file->Notice(text), i18n::Translate("Translation", "Error", "Error"), kMbOk,
                 kIconError);
}

void TFrmMain::ScheduleCommandFile(const std::string &path) {
  state_.CommandFile = path;
  // The path is kept even when the file is missing, but only an existing file starts the timer.
  if (FileExistsEx(path))
    commandTimer_.start(kCommandFileDelayMs, true);
}

void TFrmMain::addCommandFiles() {
  const std::vector<std::string> files = ReadCommandFile(state_.CommandFile);
  // The count goes to standard output and is flushed at once, so it appears before the import
  // blocks.
  std::printf("tarvo: %zu file(s) to add from %s\n", files.size(), state_.CommandFile.c_str());
  std::fflush(stdout);
  AddFiles(files, 0);
}

bool TFrmMain::CloseQuery() {
  // Closing asks nothing unless a conversion is running.
  if (!task_ || !task_->Control->Converting())
    return true;
  const int answer = ShowMessageBox(
      i18n::Translate("Message", "ExitProgram", "Video(s) converting. Are you sure to exit?"),
      i18n::Translate("Translation", "Confirm", "Confirmation"), kMbYesNo, kIconQuestion);
  if (answer != kIdYes)
    return false;
  // Exiting is set before the conversion is stopped, ahead of the stop request.
  state_.Exiting = true;
  task_->Control->StopConversion();
  return true;
}

void TFrmMain::TranslateMainWindow() {
  const TDduiFont font = i18n::LanguageFont();
  TranslateMessageBox(msgbx1, font);
  TranslateFrame(*form_, font);
  footer_->Translate(font, state_.VersionText);
  tabs_->Translate(font);
  menu_->Translate(font);
  menu_->CheckLanguage(state_.Config.Lang);
  // The counts stay: they come from the lists, not from the language.
  for (int page = pgHome; page <= pgFile; ++page)
    UpdateTabCaption(page);
  // Hidden pages are left alone; ShowPage translates them when they are next shown.
  if (home_ && home_->Visible())
    home_->TranslateHomePage();
  if (file_ && file_->Visible())
    file_->TranslateFilePage();
}

} // namespace tarvo::app
