#pragma once

// The text controls in the frame's look: an edit box and a combo box, styled from their skins,
// for the preview's dialog and the gallery.

#include "Controls/DDUI/DDUICombobox.h"
#include "Controls/DDUI/DDUIEdit.h"
#include "Controls/DDUI/DDUIForm.h"

#include <functional>
#include <string>

namespace tarvo::preview {

struct TextControlSkins {
  ddui::TPngImage edit, box, button, list, item;
};

// Loads each skin by name through load; false at the first that fails.
bool LoadTextControlSkins(TextControlSkins &skins,
                          const std::function<bool(ddui::TPngImage &, const std::string &)> &load);
void StyleEdit(ddui::TDDUIEdit &edit, const TextControlSkins &skins);
// Styles the box and fills it with frame sizes, the fourth chosen.
void StyleCombo(ddui::TDDUICombobox &combo, const TextControlSkins &skins);

// Adds "DemoEdit" and "DemoCombo" below the dialog's buttons; false when a skin is missing.
bool AddInputDemo(ddui::TDDUIForm &form, const std::string &skinDir, std::string &error);

} // namespace tarvo::preview
