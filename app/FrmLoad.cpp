#include "app/FrmLoad.h"

#include "app/MainFrame.h"
#include "i18n/Language.h"

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kWidth = 420;
constexpr int kHeight = 150;

} // namespace

TFrmLoad::TFrmLoad(const std::string &skinDir, const TDDUIForm &owner,
                   std::vector<std::string> files)
    : Total(int(files.size())), Files(std::move(files)) {
  form_ = std::make_unique<TDDUIForm>();
  TPngImage skin;
  skin.LoadFromFile(skinDir + "/dialog.png");
  form_->ImgLogo.LoadFromFile(skinDir + "/logo.png");
  form_->OutAlphaBox = {8, 8, 8, 8};
  form_->FormSplit = {60, 50, 340, 200};
  form_->SetFormBtns(0);
  form_->CanMove = false;
  form_->SetCaptionFont(CaptionFont());
  form_->SetImgForm(skin);
  form_->SetUseSkin(true);
  form_->SetBounds(owner.Left() + (owner.Width() - kWidth) / 2,
                   owner.Top() + (owner.Height() - kHeight) / 2, kWidth, kHeight);
  showProgress();
}

TFrmLoad::~TFrmLoad() = default;

std::string TFrmLoad::HintText() const {
  return i18n::Translate("Message", "LoadFile", "Load Video Files") + " (" + std::to_string(Done) +
         "/" + std::to_string(Total) + ")";
}

void TFrmLoad::showProgress() {
  form_->SetCaption(HintText());
}

void TFrmLoad::step() {
  if (Done < int(Files.size()))
    currentName_ = Files[std::size_t(Done)];
  ++Done;
  showProgress();
}

void TFrmLoad::messageReceived(int number, std::intptr_t, std::intptr_t) {
  if (number == kMsgLoadStep && !closed_)
    step();
}

void TFrmLoad::ShowModal() {
  if (!closed_)
    form_->ShowModal();
}

void TFrmLoad::Close() {
  closed_ = true;
  form_->Close();
}

void TFrmLoad::Cancel() {
  if (OnCancel)
    OnCancel();
}

} // namespace tarvo::app
