#include "app/MenuSkin.h"

#include "Controls/DDUI/DDUISkin.h"
#include "i18n/Font.h"
#include "platform/Application.h"

namespace tarvo::app {

using namespace ddui;

bool SkinPopupMenu(TDDUIPopupMenu &menu, const std::string &skinDir, std::string &error) {
  const double scale = platform::deviceScale();
  const std::pair<TPngImage *, const char *> pictures[] = {
      {&menu.ImgBack, "menu_back"},       {&menu.ImgItem, "menu_item"},
      {&menu.ImgLine, "menu_line"},       {&menu.ImgSubArrow, "menu_arrow"},
      {&menu.ImgCheck, "menu_check"},     {&menu.ImgRadio, "menu_radio"},
      {&menu.ImgBtnUpDown, "menu_updown"}};
  for (auto [picture, name] : pictures)
    if (!LoadSkin(*picture, skinDir, name, scale, &error))
      return false;
  TDduiFont font = i18n::LanguageFont();
  font.color = RGBColor(0x38, 0x38, 0x38);
  menu.FontNormal = menu.FontOver = menu.FontDown = menu.FontSelect = font;
  menu.FontDisable = font;
  menu.FontDisable.color = RGBColor(0xA0, 0xA8, 0xB4);
  return true;
}

} // namespace tarvo::app
