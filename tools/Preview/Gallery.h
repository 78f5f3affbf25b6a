#pragma once

// The gallery window: every control of the toolkit in its states, section by section.

#include "GallerySection.h"

#include <memory>
#include <string>

namespace tarvo::preview {

struct Gallery {
  std::unique_ptr<ddui::TDDUIForm> Form;
  std::unique_ptr<GalleryContext> Context;
};

// Builds the gallery from the skins in skinDir (not yet shown); empty with a reason when the
// frame's skins are missing.
Gallery MakeGallery(const std::string &skinDir, std::string &error);

// Shows the gallery and runs the sections' after-show steps.
void ShowGallery(Gallery &gallery);

} // namespace tarvo::preview
