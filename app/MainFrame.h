#pragma once

// The main window's skinned frame: skin, caption buttons, logo and title. The pages inside it
// come with the main window itself; until then the frame is what the application shows.

#include "Controls/DDUI/DDUIForm.h"

#include <memory>
#include <string>

namespace tarvo::app {

// Builds the main frame from the PNGs in skinDir; empty with an error text when a skin is missing.
// The caption-button hints are looked up in the current language.
std::unique_ptr<ddui::TDDUIForm> MakeMainFrame(const std::string &skinDir, std::string &error);

// The frame's button hints and title font from the current language and its window font.
void TranslateFrame(ddui::TDDUIForm &frame, const ddui::TDduiFont &windowFont);

// The bold white title font of the skinned frames.
ddui::TDduiFont CaptionFont();

// A later start handed over: show the window again and bring it to the front.
void BringForward(ddui::TDDUIForm &frame);

} // namespace tarvo::app
