#pragma once

// The preview's windows: the main window frame or a dialog frame with a few demo controls.

#include "Controls/DDUI/DDUIForm.h"

#include <memory>
#include <string>

namespace tarvo::preview {

enum class WindowKind { Main, Dialog };

// Builds a loaded, skinned form from the PNGs in skinDir; empty when a skin is missing.
std::unique_ptr<ddui::TDDUIForm> MakePreviewWindow(WindowKind kind, const std::string &skinDir,
                                                   std::string &error);

} // namespace tarvo::preview
