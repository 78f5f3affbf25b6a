/*
 * Builds the skinned dialog frame and the controls placed in it. The TDialog constructor loads the
 * pictures into skins_ and sizes the form to the requested client area plus a kShadow band on
 * every side. It centres the form on the owner or the work area and creates a frame control at the
 * shadow offset. The Add* makers parent each control to that frame, so callers give coordinates
 * relative to the dialog's face. They also give each control the language font in the dialog
 * colours and the pictures held in skins_.
 */
#include "app/Dialog.h"

#include "Controls/DDUI/DDUISkin.h"
#include "app/MainFrame.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "platform/Application.h"

#include <algorithm>

namespace tarvo::app {

using namespace ddui;

namespace {

// The dialog skin's shadow band around the face.
constexpr int kShadow = 8;

// Taken by value, so the caller's font is left unchanged.
TDduiFont withColour(TDduiFont font, TColor colour) {
  font.color = colour;
  return font;
}

} // namespace

bool TDialogSkins::Load(const std::string &dir, std::string &error) {
  const double scale = platform::deviceScale();
  // Each entry pairs the member to fill with the base name LoadSkin looks for in dir.
  const std::pair<TPngImage *, const char *> pictures[] = {
      {&Frame, "dialog"},          {&Logo, "logo"},
      {&Close, "btn_singleclose"}, {&Button, "stdbutton"},
      {&Combo, "combobox"},        {&ComboButton, "combo_button"},
      {&ComboList, "combo_list"},  {&ComboItem, "combo_item"},
      {&CheckBox, "checkbox"},
  };
  // Stops at the first failure; the pictures after it stay unloaded and the list bar is not tried.
  for (const auto &[png, name] : pictures)
    if (!LoadSkin(*png, dir, name, scale, &error))
      return false;
  return LoadListScrollBar(ListBar, dir, scale, error);
}

namespace {

// A list's bar is a track (normal, disabled) and a thumb (normal, hovered, dragged, disabled),
// without arrow buttons; the two directions differ only in their pictures and where they split.
bool LoadBareListBar(TDDUIScrollBarRes &bar, const std::string &dir, double scale,
                     std::string &error, const char *back, const char *slider, TDduiPadding split) {
  if (!LoadSkin(bar.ImgBack, dir, back, scale, &error) ||
      !LoadSkin(bar.ImgSlider, dir, slider, scale, &error))
    return false;
  // Track and thumb use the same split and state layout.
  bar.BackStateCount = 2;
  bar.BackSplit = split;
  bar.SliderStateCount = 4;
  bar.SliderSplit = split;
  bar.ShowButton = false;
  return true;
}

} // namespace

bool LoadListScrollBar(TDDUIScrollBarRes &bar, const std::string &dir, double scale,
                       std::string &error) {
  // The horizontal bar below uses the same split with its axes swapped.
  return LoadBareListBar(bar, dir, scale, error, "scrollbar_back", "scrollbar_slider",
                         {0, 6, 0, 24});
}

bool LoadListHorScrollBar(TDDUIScrollBarRes &bar, const std::string &dir, double scale,
                          std::string &error) {
  return LoadBareListBar(bar, dir, scale, error, "scrollbar_hback", "scrollbar_hslider",
                         {6, 0, 24, 0});
}

TDduiFont DialogFont(TColor colour) {
  return withColour(i18n::LanguageFont(), colour);
}

TDialog::TDialog(const std::string &skinDir, int width, int height, const TDDUIForm *owner)
    : form_(std::make_unique<TDDUIForm>()) {
  // A failed load leaves its message in skinError_ and construction goes on, so the dialog still
  // opens with what was loaded.
  skins_.Load(skinDir, skinError_);
  const TDialogSkins &skins = skins_;
  form_->ImgLogo = skins.Logo;
  form_->ImgBtnSingleClose = skins.Close;
  form_->OutAlphaBox = {kShadow, kShadow, kShadow, kShadow};
  form_->FormSplit = {60, 50, 340, 200};
  form_->SetFormBtns(0);
  form_->SetCaptionFont(CaptionFont());
  form_->SetImgForm(skins.Frame);
  form_->SetUseSkin(true);
  form_->KeepInWorkArea = true;
  // A client area 459 wide gives a form 459 + 2 * 8 = 475 wide.
  const int outerWidth = width + 2 * kShadow, outerHeight = height + 2 * kShadow;
  const platform::Rect area = platform::workArea();
  // Without an owner the dialog centres on the screen's work area instead.
  const TRect around = owner ? TRect{owner->Left(), owner->Top(), owner->Left() + owner->Width(),
                                     owner->Top() + owner->Height()}
                             : TRect{area.left, area.top, area.right, area.bottom};
  // For example, an owner at left 100 and 800 wide puts a 475-wide form at 100 + (800 - 475) / 2 =
  // 262, using integer division.
  form_->SetBounds(around.left + (around.width() - outerWidth) / 2,
                   around.top + (around.height() - outerHeight) / 2, outerWidth, outerHeight);
  client_ = new TDduiFrameControl(form_.get());
  client_->Name = "Client";
  // Placed at the shadow offset, so client point (0,0) is the face's top-left corner.
  client_->SetBounds(kShadow, kShadow, width, height);
}

TDialog::~TDialog() = default;

void TDialog::SetTitle(const std::string &title) {
  // The hint is read from the language on each call, and SetHints applies it to the close button.
  form_->BtnCloseHint = i18n::Translate("GUI", "ButtonClose", "Close");
  form_->SetHints();
  form_->SetCaption(title);
}

TDDUILabel *TDialog::AddLabel(const std::string &name, int x, int y, int width, int height,
                              const std::string &caption) {
  auto *label = new TDDUILabel(client_);
  label->Name = name;
  label->SetBounds(x, y, width, height);
  label->Font = DialogFont();
  // Hover and pressed look like the normal state; only the disabled state is greyed.
  label->FontOver = label->FontDown = label->Font;
  label->FontDisable = DialogFont(kDialogDisabledColour);
  label->SetCaption(caption);
  return label;
}

TDDUICombobox *TDialog::AddCombo(const std::string &name, int x, int y, int width, int height) {
  auto *combo = new TDDUICombobox(client_);
  combo->Name = name;
  combo->TabStop = true;
  combo->SetBounds(x, y, width, height);
  combo->Font = DialogFont();
  combo->Boxsplit = {8, 0, 52, 0};
  combo->SetImgBox(skins_.Combo);
  combo->SetImgBtn(skins_.ComboButton);
  combo->BtnOffSet = 2;
  combo->ImgForm = skins_.ComboList;
  combo->Formsplit = {10, 10, 20, 20};
  combo->ItemStateCount = 2;
  combo->itemsplit = {5, 0, 15, 0};
  combo->SetImgitem(skins_.ComboItem);
  combo->ShowitemCount = 10;
  combo->VerScrollRes = skins_.ListBar;
  // Normal and pressed captions share the text colour, hover uses the accent and disabled is grey,
  // as for labels and check boxes.
  combo->FontColorNormal = combo->FontColorDown = kDialogTextColour;
  combo->FontColorOver = kDialogAccentColour;
  combo->FontColorDisable = kDialogDisabledColour;
  combo->FontItemColorNormal = combo->FontItemColorOver = kDialogTextColour;
  return combo;
}

TDDUIStdButton *TDialog::AddButton(const std::string &name, int x, int y, int width, int height,
                                   const std::string &caption) {
  auto *button = new TDDUIStdButton(client_);
  button->Name = name;
  button->TabStop = true;
  button->BtnStateCount = 5;
  button->BtnSplit = {8, 0, 92, 0};
  button->AutoSizeFix = false;
  button->SetBounds(x, y, width, height);
  const TDduiFont white = DialogFont(clWhite);
  // All five states use white text, so only the button picture shows the state.
  button->FontNormal = button->FontOver = button->FontDown = button->FontFocus =
      button->FontDisable = white;
  button->SetImgBtn(skins_.Button);
  button->SetCaption(caption);
  return button;
}

TDDUICheckBox *TDialog::AddCheckBox(const std::string &name, int x, int y, int width, int height,
                                    const std::string &caption) {
  auto *check = new TDDUICheckBox(client_);
  check->Name = name;
  check->TabStop = true;
  check->SetBounds(x, y, width, height);
  check->Font = DialogFont();
  check->FontColorNormal = kDialogTextColour;
  check->FontColorOver = kDialogAccentColour;
  check->FontColorDown = kDialogTextColour;
  check->FontColorDisable = kDialogDisabledColour;
  check->SetImgCheckBox(skins_.CheckBox);
  check->SetCaption(caption);
  return check;
}

TDDUIImage *TDialog::AddImage(const std::string &name, int x, int y, int width, int height) {
  auto *image = new TDDUIImage(client_);
  image->Name = name;
  image->SetBounds(x, y, width, height);
  return image;
}

void TDialog::ShowModal() {
  form_->ShowModal();
}

} // namespace tarvo::app
