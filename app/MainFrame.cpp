#include "app/MainFrame.h"

#include "Controls/DDUI/DDUISkin.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "model/Startup.h"
#include "platform/Application.h"

#include <algorithm>

namespace tarvo::app {

using namespace ddui;

namespace {

// The skin's face is 763 wide; the window opens wider so that the stretched middle shows.
constexpr int kWidth = 880;
constexpr int kHeight = 561;
// The bold title is a little larger than the language's size.
constexpr int kTitleGrowth = 2;

bool LoadSkin(TPngImage &png, const std::string &dir, const std::string &name, std::string &error) {
  return ddui::LoadSkin(png, dir, name, platform::deviceScale(), &error);
}

bool LoadSkins(TDDUIForm &form, const std::string &dir, std::string &error) {
  TPngImage skin;
  if (!LoadSkin(skin, dir, "main", error) || !LoadSkin(form.ImgLogo, dir, "logo", error) ||
      !LoadSkin(form.ImgBtnClose, dir, "btn_close", error) ||
      !LoadSkin(form.ImgBtnMin, dir, "btn_min", error) ||
      !LoadSkin(form.ImgBtnMax, dir, "btn_max", error) ||
      !LoadSkin(form.ImgBtnRestore, dir, "btn_restore", error) ||
      !LoadSkin(form.ImgBtnMenu, dir, "btn_menu", error))
    return false;
  form.SetImgForm(skin);
  return true;
}

void TranslateHints(TDDUIForm &form) {
  form.BtnMinHint = i18n::Translate("GUI", "ButtonMinimize", "Minimize");
  form.BtnMaxHint = i18n::Translate("GUI", "ButtonMaximize", "Maximize");
  form.BtnRestoreHint = i18n::Translate("GUI", "ButtonRestore", "Restore");
  form.BtnCloseHint = i18n::Translate("GUI", "ButtonClose", "Close");
  form.BtnMenuHint = i18n::Translate("GUI", "ButtonMenu", "Menu");
}

} // namespace

void TranslateFrame(TDDUIForm &frame, const TDduiFont &windowFont) {
  TranslateHints(frame);
  frame.SetHints();
  TDduiFont title = CaptionFont();
  i18n::CopyFont(title, windowFont);
  title.pointSize += kTitleGrowth;
  frame.SetCaptionFont(title);
}

std::unique_ptr<TDDUIForm> MakeMainFrame(const std::string &skinDir, std::string &error) {
  auto form = std::make_unique<TDDUIForm>();
  if (!LoadSkins(*form, skinDir, error))
    return nullptr;
  form->OutAlphaBox = {6, 6, 6, 6};
  form->FormSplit = {345, 70, 370, 528};
  form->SupportReSize = true;
  // Every page still lays out at this size (the tabs move left over the title, the folder box
  // narrows, the home page closes up): a face of 628 x 360 fits a 1280 x 720 screen at twice the
  // density. Narrower, the tabs would run into the caption buttons.
  form->Constraints = {640, 372, 0, 0};
  const platform::Rect area = platform::workArea();
  form->SetBounds(area.left + std::max(0, (area.width() - kWidth) / 2),
                  area.top + std::max(0, (area.height() - kHeight) / 2), kWidth, kHeight);
  form->CanMoveAny = true;
  TranslateHints(*form);
  form->SetCaptionFont(CaptionFont());
  form->SetCaption(kAppTitle);
  form->SetUseSkin(true);
  return form;
}

TDduiFont CaptionFont() {
  TDduiFont title;
  title.pointSize = 10;
  title.bold = true;
  title.color = clWhite;
  return title;
}

void BringForward(TDDUIForm &frame) {
  // Un-minimising keeps a maximised window maximised.
  if (frame.Minimized())
    frame.Window().showNormal();
  frame.Show();
  frame.Window().raise();
  frame.Window().activate();
}

} // namespace tarvo::app
