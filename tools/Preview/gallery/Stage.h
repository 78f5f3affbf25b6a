#pragma once

// A window of the gallery that is never shown: a control on it can be hovered and focused by
// synthetic input without taking the gallery's own pointer or focus, and its face becomes a
// picture in a section.

#include "../GallerySection.h"

#include <memory>

namespace tarvo::preview {

inline ddui::TDDUIForm &Stage(GalleryContext &ctx, int width, int height) {
  auto stage = std::make_shared<ddui::TDDUIForm>();
  stage->SetBounds(0, 0, width, height);
  stage->SetColor(ddui::RGBColor(0xff, 0xff, 0xff)); // the section card's face
  stage->CutPoint = ddui::TCutPoint::TcNone;
  stage->SetFormBtns(0);
  stage->Loaded();
  ctx.Keep(stage);
  return *stage;
}

// The middle of a control's rectangle, in its window.
inline ddui::TPoint MiddleOf(const ddui::TDduiControl &control, const ddui::TRect &part) {
  return control.ToTopLayer({(part.left + part.right) / 2, (part.top + part.bottom) / 2});
}

} // namespace tarvo::preview
