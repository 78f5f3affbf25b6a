// Vertical scroll bars: at the top, part way, at the end, and disabled.
#include "ListSkins.h"

#include "Controls/DDUI/DDUIScrollBar.h"

namespace tarvo::preview {
namespace {

using namespace ddui;

TDDUIScrollBar *Bar(GalleryContext &ctx, TDduiParentControl *area, int x, int position) {
  auto *bar = new TDDUIScrollBar(area);
  bar->SetScrollRes(ScrollBarSkin(ctx));
  bar->SetBounds(x, 0, 14, 200);
  bar->SetRange(0, 99, 20);
  bar->SetPosition(position);
  return bar;
}

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  Bar(ctx, area, 10, 0);
  Bar(ctx, area, 50, 35);
  Bar(ctx, area, 90, 80);
  Bar(ctx, area, 130, 50)->SetEnabled(false);
}

const GallerySection section{"Scroll bars", 50, {160, 200}, Build};

} // namespace
} // namespace tarvo::preview
