#pragma once
// The application's message box: the toolkit's box in the program's skin, with its fonts and
// button texts from the current language.

#include "Controls/DDUI/DDUIMessageBox.h"

#include <functional>
#include <string>

namespace tarvo::app {

// A message box while it is up.
struct TShownBox {
  std::string Text, Caption;
  int Kind, Icon;
  ddui::TDDUIMessageForm &Form;
};
using TBoxShown = std::function<void(const TShownBox &box)>;

// Loads the box's pictures from skinDir; false with the error when one is missing.
bool SkinMessageBox(ddui::TDDUIMessageBox &box, const std::string &skinDir, std::string &error);

// The window font into the box's three fonts; the button texts from "GUI".
void TranslateMessageBox(ddui::TDDUIMessageBox &box, const ddui::TDduiFont &windowFont);

// Shows the box modally, centred on the screen, and returns the answer (0 when another box is
// up). whileShown, when set, runs inside the box's modal loop: tests read and answer it there.
int ShowAppBox(ddui::TDDUIMessageBox &box, const std::string &text, const std::string &caption,
               int kind, int icon, ddui::TDDUIForm *owner, const TBoxShown &whileShown);

// No language file can be read: the fixed message in a box (and on the terminal), before any
// window exists.
void ShowLanguageMissing(const std::string &skinDir, const TBoxShown &whileShown = {});

} // namespace tarvo::app
