/*
 * Builds and drives the import progress dialog: a fixed, skinned form centred on its owner, with a
 * spinner, a bold count line, the current file's name and a Cancel button. Each step message shows
 * the next file's name and advances Done, and HintText formats the count from Done and Total.
 * Close marks the dialog closed, so later steps and ShowModal do nothing. Cancel only disables its
 * button and calls OnCancel, so whoever runs the import must still call Close.
 */
#include "app/FrmLoad.h"

#include "Controls/DDUI/DDUISkin.h"
#include "app/MainFrame.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "model/Startup.h"

#include <filesystem>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 150;
constexpr int kSpinnerFrames = 12, kSpinnerIntervalMs = 33;
const TColor kText = RGBColor(0x1d, 0x3b, 0x5e);
const TColor kNameText = RGBColor(0x56, 0x66, 0x78);

TDDUILabel *MakeLabel(TDduiControl *parent, const char *name, int top, TColor colour) {
  auto *label = new TDDUILabel(parent);
  label->Name = name;
  label->Font.color = colour;
  // Labels start right of the spinner, at x 66, and stop 20 px short of the right edge: 420 - 66 -
  // 20 = 334 px wide.
  label->SetBounds(66, top, kWidth - 66 - 20, 20);
  return label;
}

} // namespace

TFrmLoad::TFrmLoad(const std::string &skinDir, const TDDUIForm &owner,
                   std::vector<std::string> files)
    : Total(int(files.size())), Files(std::move(files)) {
  form_ = std::make_unique<TDDUIForm>();
  const double scale = platform::deviceScale();
  TPngImage skin;
  LoadSkin(skin, skinDir, "dialog", scale);
  LoadSkin(form_->ImgLogo, skinDir, "logo", scale);
  form_->OutAlphaBox = {8, 8, 8, 8};
  form_->FormSplit = {60, 50, 340, 200};
  form_->SetFormBtns(0);
  form_->CanMove = false;
  form_->SetImgForm(skin);
  form_->SetUseSkin(true);
  form_->KeepInWorkArea = true;
  // Centred on the owner: an owner at left 100 and 1000 wide gives a left of 100 + (1000 - 420) /
  // 2 = 390.
  form_->SetBounds(owner.Left() + (owner.Width() - kWidth) / 2,
                   owner.Top() + (owner.Height() - kHeight) / 2, kWidth, kHeight);
  // Controls must exist before translate, which copies the language font into them and sets their
  // captions.
  makeControls(skinDir);
  translate();
}

TFrmLoad::~TFrmLoad() = default;

void TFrmLoad::makeControls(const std::string &skinDir) {
  const double scale = platform::deviceScale();
  DDUIAnimator1 = new TDDUIAnimator(form_.get());
  DDUIAnimator1->SetBounds(24, 52, 32, 32);
  TPngImage spinner;
  LoadSkin(spinner, skinDir, "spinner", scale);
  // The spinner sheet is cut vertically into 12 frames drawn 33 ms apart, so one turn takes about
  // 12 × 33 = 396 ms.
  DDUIAnimator1->SetImgAni(spinner, kSpinnerFrames, TSplitMode::SmVer);
  DDUIAnimator1->DrawInterval = kSpinnerIntervalMs;
  lblhint = MakeLabel(form_.get(), "lblhint", 48, kText);
  lblhint->Font.bold = true;
  lblname = MakeLabel(form_.get(), "lblname", 72, kNameText);
  BtnCancel = new TDDUIStdButton(form_.get());
  BtnCancel->Name = "BtnCancel";
  BtnCancel->BtnStateCount = 5;
  BtnCancel->BtnSplit = {8, 0, 92, 0};
  BtnCancel->AutoSizeFix = false;
  // Right-aligned: 420 - 8 - 14 = 398 is the right edge, so the 90 px button starts at x 308.
  BtnCancel->SetBounds(kWidth - 8 - 14 - 90, 106, 90, 28);
  TPngImage button;
  LoadSkin(button, skinDir, "stdbutton", scale);
  for (TDduiFont *font : {&BtnCancel->FontNormal, &BtnCancel->FontOver, &BtnCancel->FontDown,
                          &BtnCancel->FontDisable, &BtnCancel->FontFocus})
    font->color = clWhite;
  BtnCancel->SetImgBtn(button);
  BtnCancel->Onclick = [this](TDduiControl *) { Cancel(); };
}

void TFrmLoad::translate() {
  const TDduiFont font = i18n::LanguageFont();
  TDduiFont title = CaptionFont();
  i18n::CopyFont(title, font);
  form_->SetCaptionFont(title);
  form_->SetCaption(kAppTitle);
  i18n::CopyFont(lblhint->Font, font);
  i18n::CopyFont(lblname->Font, font);
  for (TDduiFont *f : {&BtnCancel->FontNormal, &BtnCancel->FontOver, &BtnCancel->FontDown,
                       &BtnCancel->FontDisable, &BtnCancel->FontFocus})
    i18n::CopyFont(*f, font);
  BtnCancel->SetCaption(i18n::Translate("Message", "BtnCancel", "Cancel"));
  lblhint->SetCaption(HintText());
}

std::string TFrmLoad::HintText() const {
  return i18n::Translate("Message", "LoadFile", "Load Video Files") + " (" + std::to_string(Done) +
         "/" + std::to_string(Total) + ")";
}

void TFrmLoad::step() {
  // The step names Files[Done] and then counts it, so the first step shows the first file with
  // "(1/N)". A step after the last file only raises the count, and the name label keeps the last
  // file.
  if (Done < int(Files.size())) {
    const std::string &path = Files[std::size_t(Done)];
    // The name fits the line; the whole path is its hint.
    lblname->SetCaption(std::filesystem::path(path).filename().string());
    lblname->Hint = path;
  }
  ++Done;
  lblhint->SetCaption(HintText());
}

void TFrmLoad::messageReceived(int number, std::intptr_t, std::intptr_t) {
  // Steps that arrive after Close are dropped, so a closed dialog's labels stay as they were.
  if (number == kMsgLoadStep && !closed_)
    step();
}

void TFrmLoad::ShowModal() {
  // When the import ended before the dialog was shown, entering the modal loop would leave nothing
  // to close it.
  if (closed_)
    return;
  DDUIAnimator1->SetStatus(TAniStatus::TaRuning);
  form_->ShowModal();
}

void TFrmLoad::Close() {
  closed_ = true;
  // Stops the spinner before the form goes away.
  DDUIAnimator1->SetStatus(TAniStatus::TaComplete);
  form_->Close();
}

void TFrmLoad::Cancel() {
  // Disabled at once so a second press can't ask again while the batch stops before its next file.
  BtnCancel->SetEnabled(false);
  if (OnCancel)
    OnCancel();
}

} // namespace tarvo::app
