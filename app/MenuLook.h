#pragma once
// The application's popup menus: skins at the screen's density and the language's font.

#include "Controls/DDUI/DDUIPopupMenu.h"

#include <string>

namespace tarvo::app {

// Loads the menu skins from skinDir and sets the fonts: the language's font in textColour.
void DressPopupMenu(ddui::TDDUIPopupMenu &menu, const std::string &skinDir,
                    ddui::TColor textColour);

} // namespace tarvo::app
