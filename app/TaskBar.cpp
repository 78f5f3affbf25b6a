/*
 * Builds the task page's bottom bar as a panel that owns its labels, folder box and buttons, and
 * lays them out from its right edge on every resize. LoadSkins loads all six pictures before it
 * applies any of them. Apply stores the action button's caption key, default and colour, so
 * Translate can caption it again in a new language; the Stop caption is always kCaptionGrey.
 */
#include "app/TaskBar.h"

#include "Controls/DDUI/DDUISkin.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "model/OutputList.h"

#include <algorithm>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kToolSize = 28;
constexpr int kBigWidth = 146, kBigHeight = 32;
constexpr int kLeastFolderWidth = 100;
constexpr TColor kLabelColor = RGBColor(0x38, 0x38, 0x38);

// Starts from the current language's font, so a caption set after a language change gets that
// font.
TDduiFont BarFont(TColor color, bool bold = false) {
  TDduiFont font = i18n::LanguageFont();
  font.color = color;
  font.bold = bold;
  return font;
}

} // namespace

std::string SecondsText(std::int64_t seconds) {
  // FormatDuration is given microseconds, so 90 seconds is passed as 90,000,000.
  return FormatDuration(seconds * 1000000);
}

TTaskBar::TTaskBar(TDduiControl *parent) : TDDUIPanel(parent) {
  Name = "DDUIPanel1";
  ImgSplit = {12, 0, 48, 0};
  lblfolder = new TDDUILabel(this);
  lblfolder->Name = "lblfolder";
  lblfolder->Font = BarFont(kLabelColor);
  EdtFolder = new TDDUIEdit(this);
  EdtFolder->Name = "EdtFolder";
  EdtFolder->OnlyRead = true;
  EdtFolder->Boxoffset = 4;
  EdtFolder->Imgx1 = 8;
  EdtFolder->ImgX2 = 52;
  EdtFolder->EditStateCount = 4;
  EdtFolder->Font = BarFont(kLabelColor);
  BtnSetfolder = makeToolButton("BtnSetfolder");
  btngo = makeToolButton("btngo");
  lblqueue = new TDDUILabel(this);
  lblqueue->Name = "lblqueue";
  lblqueue->Font = BarFont(kLabelColor);
  lblqueue->Alignment = TAlignment::taRightJustify;
  btnadd = makeToolButton("btnadd");
  BtnStop = makeBigButton("BtnStop");
  // Stop's image index is fixed here; the action button's index comes from Apply.
  BtnStop->Imgindex = kStopGlyph;
  BtnAction = makeBigButton("BtnAction");
  DDUIImageList1.ImgWidth = kBigWidth;
  DDUIImageList1.ImgHeight = kBigHeight;
}

TDDUIButton *TTaskBar::makeToolButton(const char *name) {
  auto *button = new TDDUIButton(this);
  button->Name = name;
  button->BtnStateCount = 4;
  button->AutoSize = false;
  button->Showhint = true;
  button->SetBounds(0, 0, kToolSize, kToolSize);
  return button;
}

TDDUIButton *TTaskBar::makeBigButton(const char *name) {
  auto *button = new TDDUIButton(this);
  button->Name = name;
  button->Imagelist = &DDUIImageList1;
  button->JustUseImgList = true;
  button->Layout = TGlyphLayout::tlGlphyTop; // the caption stays centred over the picture
  button->CaptionLeftFix = 14;               // right of the glyph at the picture's left
  button->AutoSize = false;
  button->SetBounds(0, 0, kBigWidth, kBigHeight);
  return button;
}

bool TTaskBar::LoadSkins(const std::string &skinDir, double scale, std::string &error) {
  TPngImage back, edit, setFolder, go, add, big;
  // The || chain stops at the first failure, so error names that picture. Nothing is applied until
  // all six have loaded, which leaves the bar unchanged on failure.
  if (!LoadSkin(back, skinDir, "panel_back", scale, &error) ||
      !LoadSkin(edit, skinDir, "edit", scale, &error) ||
      !LoadSkin(setFolder, skinDir, "task_setfolder", scale, &error) ||
      !LoadSkin(go, skinDir, "task_go", scale, &error) ||
      !LoadSkin(add, skinDir, "task_add", scale, &error) ||
      !LoadSkin(big, skinDir, "task_action", scale, &error))
    return false;
  SetImgBack(back);
  EdtFolder->SetImgEdit(edit);
  BtnSetfolder->SetImgBtn(setFolder);
  btngo->SetImgBtn(go);
  btnadd->SetImgBtn(add);
  // The list is cleared first, so calling LoadSkins again replaces the picture instead of adding a
  // second one.
  DDUIImageList1.Items.clear();
  DDUIImageList1.Add(big);
  return true;
}

void TTaskBar::Arrange() {
  const int w = Width();
  // Parts are placed from the right. At width 800 the action button starts at 644, Stop at 492 and
  // Add at 456.
  BtnAction->SetBounds(w - 10 - kBigWidth, 9, kBigWidth, kBigHeight);
  BtnStop->SetBounds(BtnAction->Left() - 6 - kBigWidth, 9, kBigWidth, kBigHeight);
  btnadd->SetBounds(BtnStop->Left() - 8 - kToolSize, 11, kToolSize, kToolSize);
  // A narrow bar takes the room from the folder box (its tooltip shows the whole folder).
  const int folderWidth =
      std::clamp(btnadd->Left() - 8 - 2 * kToolSize - 4 - 6 - 88, kLeastFolderWidth, 220);
  lblfolder->SetBounds(10, 16, 76, 18);
  EdtFolder->SetBounds(88, 13, folderWidth, 24);
  BtnSetfolder->SetBounds(EdtFolder->Left() + folderWidth + 6, 11, kToolSize, kToolSize);
  btngo->SetBounds(BtnSetfolder->Left() + kToolSize + 4, 11, kToolSize, kToolSize);
  const int queueLeft = btngo->Left() + kToolSize + 8;
  // The queue label fills the gap between go and Add, and its width is floored at 0. At width 800
  // it starts at 382 and is 66 wide.
  lblqueue->SetBounds(queueLeft, 16, std::max(0, btnadd->Left() - 8 - queueLeft), 18);
}

void TTaskBar::setBigCaption(TDDUIButton *button, const std::string &caption, TColor color) {
  const TDduiFont font = BarFont(color, true);
  button->FontNormal = button->FontOver = button->FontDown = button->FontSelect = font;
  button->FontFocus = font;
  // Disabled captions use one fixed grey-blue, whatever colour the state gives.
  button->FontDisable = BarFont(RGBColor(0x8a, 0x96, 0xa5), true);
  button->SetCaption(caption);
  button->Invalidate();
}

void TTaskBar::Apply(const TTaskBarState &state) {
  BtnAction->SetEnabled(state.ActionEnabled);
  BtnAction->Imgindex = state.ActionGlyph;
  // Kept so that Translate can caption the action button in a later language without a new state;
  // until Apply runs it reads "Convert".
  actionKey_ = state.CaptionKey;
  actionDefault_ = state.CaptionDefault;
  actionColor_ = state.CaptionColor;
  setBigCaption(BtnAction, i18n::Translate("Message", actionKey_, actionDefault_), actionColor_);
  btnadd->SetEnabled(state.AddEnabled);
  BtnStop->SetEnabled(state.StopEnabled);
  EdtFolder->SetEnabled(state.FolderEnabled);
  BtnSetfolder->SetEnabled(state.FolderEnabled);
}

void TTaskBar::Translate() {
  lblfolder->SetCaption(i18n::Translate("Translation", "frmtask.lblfolder.caption", "Out folder:"));
  btngo->Hint = i18n::Translate("Translation", "frmtask.btngo.Hint", "View Output Folder");
  btnadd->Hint = i18n::Translate("Translation", "frmtask.btnadd.Hint", "Add a video..");
  BtnSetfolder->Hint =
      i18n::Translate("Translation", "frmtask.btnsetfolder.Hint", "Set Output Folder");
  setBigCaption(BtnStop, i18n::Translate("Translation", "frmtask.btnstop.caption", "Stop"),
                kCaptionGrey);
  setBigCaption(BtnAction, i18n::Translate("Message", actionKey_, actionDefault_), actionColor_);
}

void TTaskBar::ShowQueueTimeLeft(std::optional<std::int64_t> seconds) {
  // An unknown time clears the label rather than leaving an old value.
  lblqueue->SetCaption(seconds ? i18n::Translate("Message", "QueueTimeLeft", "Total time left:") +
                                     " " + SecondsText(*seconds)
                               : std::string());
}

} // namespace tarvo::app
