// Combo boxes: one closed, one open with its drop-down list and the list's scroll bar.
#include "ListSkins.h"
#include "TextSkins.h"

#include "Controls/DDUI/DDUIComboList.h"

namespace tarvo::preview {
namespace {

using namespace ddui;

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  const TextControlSkins skins = GalleryTextSkins(ctx);
  auto *closed = new TDDUICombobox(area);
  closed->SetBounds(0, 0, 194, 24);
  StyleCombo(*closed, skins);
  auto *open = new TDDUICombobox(area);
  open->SetBounds(0, 40, 194, 24);
  StyleCombo(*open, skins);
  open->VerScrollRes = ScrollBarSkin(ctx);
  open->VerScrollRes.ShowButton = false;
  open->SetIndex(5);
  ctx.AfterShow([&ctx, open, area] {
    open->DropDown();
    if (!open->DroppedDown())
      return;
    ctx.AddWindowPicture(area, *open->ListForm(), 0, 40 + open->Height());
    open->CloseUp();
  });
}

const GallerySection section{"Combo boxes", 80, {200, 300}, Build};

} // namespace
} // namespace tarvo::preview
