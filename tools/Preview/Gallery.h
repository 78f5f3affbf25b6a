#pragma once

// The gallery window: every control of the toolkit in its states, section by section.

#include "GalleryScroll.h"
#include "GallerySection.h"

#include <memory>
#include <string>

namespace tarvo::preview {

struct Gallery {
  std::unique_ptr<ddui::TDDUIForm> Form;
  std::unique_ptr<GalleryContext> Context;
  std::unique_ptr<GalleryScroll> Scroll;
};

// Screen: the window fits a 1280x800 screen and scrolls its rows of sections; Whole: the window
// is as tall as every row, for a picture of all of them.
enum class GalleryFit { Screen, Whole };

// Builds the gallery from the skins in skinDir (not yet shown); empty with a reason when the
// frame's skins are missing.
Gallery MakeGallery(const std::string &skinDir, GalleryFit fit, std::string &error);

// Shows the gallery and runs the sections' after-show steps.
void ShowGallery(Gallery &gallery);

} // namespace tarvo::preview
