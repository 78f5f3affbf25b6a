#pragma once

// The text controls of the preview's dialog: an edit box and a combo box in the frame's look.

#include "Controls/DDUI/DDUIForm.h"

#include <string>

namespace tarvo::preview {

// Adds "DemoEdit" and "DemoCombo" below the dialog's buttons; false when a skin is missing.
bool AddInputDemo(ddui::TDDUIForm &form, const std::string &skinDir, std::string &error);

} // namespace tarvo::preview
