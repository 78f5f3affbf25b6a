/*
 * Loads the same seven menu pictures at the device scale as DressPopupMenu, but reports a failure
 * and sets no fonts.
 */
#include "app/MenuSkin.h"

#include "Controls/DDUI/DDUISkin.h"
#include "platform/Application.h"

namespace tarvo::app {

using namespace ddui;

bool LoadMenuSkins(TDDUIPopupMenu &menu, const std::string &skinDir, std::string &error) {
  const double scale = platform::deviceScale();
  const std::pair<TPngImage *, const char *> pictures[] = {
      {&menu.ImgBack, "menu_back"},       {&menu.ImgItem, "menu_item"},
      {&menu.ImgLine, "menu_line"},       {&menu.ImgSubArrow, "menu_arrow"},
      {&menu.ImgCheck, "menu_check"},     {&menu.ImgRadio, "menu_radio"},
      {&menu.ImgBtnUpDown, "menu_updown"}};
  // Stops at the first picture that fails. Those before it stay loaded, later ones are not tried,
  // and error holds what LoadSkin wrote.
  for (auto [picture, name] : pictures)
    if (!LoadSkin(*picture, skinDir, name, scale, &error))
      return false;
  return true;
}

} // namespace tarvo::app
