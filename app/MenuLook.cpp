/*
 * Gives a popup menu its look in one call. Seven skin pictures are loaded at the device scale,
 * then the dialog font in textColour is set for the normal, hover, pressed and selected states,
 * and kDialogDisabledColour for disabled items. LoadSkin's results are not checked, so a picture
 * that fails to load is not reported.
 */
#include "app/MenuLook.h"

#include "Controls/DDUI/DDUISkin.h"
#include "app/Dialog.h"
#include "platform/Application.h"

namespace tarvo::app {

using namespace ddui;

void DressPopupMenu(TDDUIPopupMenu &menu, const std::string &skinDir, TColor textColour) {
  const double scale = platform::deviceScale();
  const std::pair<TPngImage *, const char *> skins[] = {
      {&menu.ImgBack, "menu_back"},       {&menu.ImgItem, "menu_item"},
      {&menu.ImgLine, "menu_line"},       {&menu.ImgSubArrow, "menu_arrow"},
      {&menu.ImgCheck, "menu_check"},     {&menu.ImgRadio, "menu_radio"},
      {&menu.ImgBtnUpDown, "menu_updown"}};
  for (const auto &[png, name] : skins)
    LoadSkin(*png, skinDir, name, scale);
  menu.FontNormal = menu.FontOver = menu.FontDown = menu.FontSelect = DialogFont(textColour);
  menu.FontDisable = DialogFont(kDialogDisabledColour);
}

} // namespace tarvo::app
