#pragma once
// The look every popup menu of the application shares.

#include "Controls/DDUI/DDUIPopupMenu.h"

#include <string>

namespace tarvo::app {

// Loads the menu pictures from the skin folder; false with the missing picture's name in error.
bool LoadMenuSkins(ddui::TDDUIPopupMenu &menu, const std::string &skinDir, std::string &error);

} // namespace tarvo::app
