/*
 * Builds and runs the settings dialog. The constructor places every control at fixed coordinates,
 * translates the captions, fills the language list and loads the check boxes from the
 * configuration. Ok copies the boxes back and loads a newly chosen language. Make PortVersion asks
 * for an archive name, then writes the package on its own thread. Progress and the result are
 * posted back to the UI thread and run only while the alive_ token still exists. packed joins the
 * thread and restores the controls, and the destructor cancels and joins a package still being
 * written.
 */
#include "app/FrmSettings.h"

#include "app/FrmMain.h"
#include "app/PictureImage.h"
#include "i18n/Language.h"
#include "platform/Application.h"
#include "platform/Shell.h"

#include <filesystem>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kWidth = 559, kHeight = 351;
constexpr int kLeft = 56, kBoxWidth = 450, kBoxHeight = 20;
// Inside the frame's bottom band.
constexpr int kButtonTop = kHeight - 38;

// Looks up "FrmSettings.<name>.caption", falling back to the control's current caption, which at
// this point is the English text given when the control was made.
std::string caption(const std::string &name, const std::string &fallback) {
  return i18n::Translate("Translation", "FrmSettings." + name + ".caption", fallback);
}

} // namespace

std::string AskArchiveName(const std::string &folder) {
  std::string chosen = platform::saveFileDialog(
      i18n::Translate("Translation", "FrmSettings.btnmakeport.caption", "Make PortVersion"),
      folder + "QVXPortable.zip", "ZIP (*.zip)");
  // Only a name with no extension gets ".zip", so "backup" becomes "backup.zip" and "backup.tar"
  // is left as it is.
  if (!chosen.empty() && !std::filesystem::path(chosen).has_extension())
    chosen += ".zip";
  return chosen;
}

TFrmSettings::TFrmSettings(const std::string &skinDir, const TDDUIForm *owner, AppState &state)
    : state_(state), dialog_(skinDir, kWidth, kHeight, owner) {
  chknewver =
      dialog_.AddCheckBox("chknewver", kLeft, 72, kBoxWidth, kBoxHeight, "Checks for new version");
  chknews = dialog_.AddCheckBox("chknews", kLeft, 103, kBoxWidth, kBoxHeight, "Auto check news");
  chkoverwrite = dialog_.AddCheckBox("chkoverwrite", kLeft, 132, kBoxWidth, kBoxHeight,
                                     "Aways over write when file exists");
  // Below the last check box rather than through its text.
  DDUIImage1 = dialog_.AddImage("DDUIImage1", kLeft, 158, kBoxWidth, 2);
  btnmakeport = dialog_.AddButton("btnmakeport", kLeft, 167, 204, 25, "Make PortVersion");
  lblpack = dialog_.AddLabel("lblpack", kLeft + 214, 171, 236, 18, "");
  DDUIImage2 = dialog_.AddImage("DDUIImage2", kLeft, 198, kBoxWidth, 2);
  lbllang = dialog_.AddLabel("lbllang", kLeft, 208, 200, 18, "Language:");
  cbblang = dialog_.AddCombo("cbblang", kLeft, 232, 257, 25);
  cbblang->ShowitemCount = 8;
  btnok = dialog_.AddButton("btnok", 332, kButtonTop, 82, 25, "Ok");
  btncancel = dialog_.AddButton("btncancel", 424, kButtonTop, 82, 25, "Cancel");
  for (TDDUIImage *line : {DDUIImage1, DDUIImage2}) {
    line->SetStretch(true);
    line->SetPicture(SolidPng(0xc9, 0xd3, 0xe0));
  }
  btnok->Onclick = [this](TDduiControl *) { btnokClick(); };
  btncancel->Onclick = [this](TDduiControl *) { dialog_.Close(); };
  btnmakeport->Onclick = [this](TDduiControl *) { btnmakeportClick(); };
  // An installed tree has no application folder of its own to pack.
  btnmakeport->SetEnabled(state_.ExeDir == state_.ResourceDir);
  ChooseArchive = [this] {
    // The suggested folder lies two parent_path steps above ExeDir.
    return AskArchiveName(
        std::filesystem::path(state_.ExeDir).parent_path().parent_path().string() + "/");
  };
  ShowArchive = [](const std::string &archive) { platform::ShowInFolder(archive); };
  TranslateSettings();
  FillLanguages();
  chknewver->SetChecked(state_.Config.CheckNewVersion);
  chknews->SetChecked(state_.Config.Getnews);
  chkoverwrite->SetChecked(state_.Config.OverWrite);
}

TFrmSettings::~TFrmSettings() {
  // Setting the flag makes the worker's cancel callback return true, so the join waits only until
  // the writer notices it.
  cancel_ = true;
  if (packer_.joinable())
    packer_.join();
}

void TFrmSettings::TranslateSettings() {
  dialog_.SetTitle(i18n::Translate("Translation", "FrmSettings.caption", "Settings"));
  for (TDDUICheckBox *box : {chknewver, chknews, chkoverwrite})
    box->SetCaption(caption(box->Name, box->Caption()));
  for (TDDUIStdButton *button : {btnmakeport, btnok, btncancel})
    button->SetCaption(caption(button->Name, button->Caption()));
  lbllang->SetCaption(caption(lbllang->Name, lbllang->Caption()));
}

void TFrmSettings::FillLanguages() {
  // When the configured language is not in the list, the first entry is selected.
  int selected = 0;
  for (std::size_t i = 0; i < state_.Languages.size(); ++i) {
    const std::string &name = state_.Languages[i];
    TDDUICboxItem *item = cbblang->NewItem(i18n::GetNativeLanguageName(state_.ResourceDir, name));
    item->Value = name;
    if (name == state_.Config.Lang)
      selected = int(i);
  }
  // An empty list is given no index.
  if (cbblang->Count() > 0)
    cbblang->SetIndex(selected);
}

void TFrmSettings::btnokClick() {
  state_.Config.OverWrite = chkoverwrite->Checked();
  state_.Config.Getnews = chknews->Checked();
  state_.Config.CheckNewVersion = chknewver->Checked();
  const int position = cbblang->index();
  // Index -1 means nothing is selected. A language is loaded only when it differs from the
  // configured one.
  if (position >= 0 && cbblang->Items(position)->Value != state_.Config.Lang) {
    i18n::LoadLanguage(state_.ResourceDir, cbblang->Items(position)->Value, state_.Config.Lang);
    if (CheckLanguageItem)
      CheckLanguageItem(position);
  }
  dialog_.Close();
}

void TFrmSettings::btnmakeportClick() {
  // A click while a package is being written does nothing.
  if (Packing())
    return;
  const std::string archive = ChooseArchive ? ChooseArchive() : std::string();
  if (archive.empty())
    return;
  // The entry list is built on the UI thread and moved into the worker, so the worker shares no
  // container with the dialog.
  std::vector<PackEntry> entries = PortableEntries(state_.ExeDir, archive);
  btnmakeport->SetEnabled(false);
  btnok->SetEnabled(false);
  dialog_.Form().SetCursorShape(platform::CursorShape::Wait);
  // Packing() is still false here, but done = 0 passes showPacking's guard, so the label starts at
  // "0 %".
  showPacking(0);
  cancel_ = false;
  // The worker holds only a weak copy of alive_. Once the dialog is destroyed, lock() fails and
  // the posted calls do nothing.
  std::weak_ptr<bool> alive = alive_;
  packer_ = std::thread([this, alive, archive, entries = std::move(entries)] {
    const PackStatus status = WritePortablePackage(
        entries, archive,
        [this, alive](double done) {
          // Progress comes from the worker thread, so it is posted and applied on the UI thread.
          platform::postCall([this, alive, done] {
            if (alive.lock())
              showPacking(done);
          });
        },
        [this] { return cancel_.load(); });
    platform::postCall([this, alive, status, archive] {
      if (alive.lock())
        packed(status, archive);
    });
  });
}

void TFrmSettings::showPacking(double done) {
  // After packed has joined the thread, any progress still in the queue is ignored. The percentage
  // is rounded, so 0.456 shows as "46 %".
  if (!Packing() && done > 0)
    return;
  lblpack->SetCaption(i18n::Translate("Message", "PortPacking", "Packing...") + " " +
                      std::to_string(int(done * 100 + 0.5)) + " %");
}

void TFrmSettings::packed(const PackStatus &status, const std::string &archive) {
  // The worker has already posted its last call, so this join is quick and leaves Packing() false
  // again.
  packer_.join();
  btnmakeport->SetEnabled(true);
  btnok->SetEnabled(true);
  dialog_.Form().SetCursorShape(platform::CursorShape::Arrow);
  lblpack->SetCaption("");
  // Done shows the archive and Failed shows the error. Any other result only restores the
  // controls.
  if (status.Result == PackResult::Done && ShowArchive)
    ShowArchive(archive);
  else if (status.Result == PackResult::Failed && ShowMessage)
    ShowMessage(
        i18n::Translate("Message", "PortFailed", "The portable package could not be written:") +
            "\n" + archive + "\n" + status.Error,
        i18n::Translate("Translation", "Error", "Error"), kMbOk, kIconError);
}

} // namespace tarvo::app
