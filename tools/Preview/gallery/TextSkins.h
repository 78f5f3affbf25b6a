#pragma once

// The edit and combo skins for the gallery's sections.

#include "../GallerySection.h"
#include "../InputDemo.h"

namespace tarvo::preview {

inline TextControlSkins GalleryTextSkins(GalleryContext &ctx) {
  TextControlSkins skins;
  LoadTextControlSkins(skins, [&ctx](ddui::TPngImage &png, const std::string &name) {
    png = ctx.Skin(name);
    return true; // a missing skin is reported by the gallery
  });
  return skins;
}

} // namespace tarvo::preview
