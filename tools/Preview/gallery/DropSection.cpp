// A drop target: a panel registered for files; dropping files from the file manager on it lists
// what arrived.
#include "../GallerySection.h"

#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DDUI/DDUIPanel.h"
#include "Controls/DragDrop/Source/DragDropFile.h"

#include <memory>

namespace tarvo::preview {
namespace {

using namespace ddui;

// Puts a word-wrapping label on a skinned panel and registers the panel as a file drop target
// whose drop handler rewrites the label.
void Build(GalleryContext &ctx, TDduiParentControl *area) {
  auto *panel = new TDDUIPanel(area);
  panel->SetBounds(0, 0, 260, 80);
  panel->ImgSplit = {12, 0, 48, 0};
  panel->SetImgBack(ctx.Skin("panel_back"));
  auto *label = new TDDUILabel(panel);
  label->SetBounds(12, 10, 236, 60);
  label->Font = ctx.TextFont();
  label->WordBreak = true;
  label->SetCaption("Drop video files here");
  // The context keeps the target alive after Build returns; the handler captures only a raw
  // pointer, so the target does not hold a reference to itself.
  auto target = std::make_shared<TDropFileTarget>();
  target->SetTarget(panel);
  target->OnDrop = [label, target = target.get()](TCustomDropTarget *, TShiftState, TPoint point,
                                                  int &) {
    // A drop of two files at 40,12 shows "2 file(s) at 40,12: " followed by the first file's name.
    label->SetCaption(std::to_string(target->Files.size()) + " file(s) at " +
                      std::to_string(point.x) + "," + std::to_string(point.y) + ": " +
                      target->Files.front());
  };
  ctx.Keep(target);
}

const GallerySection section{"Drop target", 90, {260, 80}, Build};

} // namespace
} // namespace tarvo::preview
