// A multi-select list with check boxes: some checked, the pointer over one box, and a rubber
// band dragged over three rows. Its captions are edited by a double click.
#include "ListSkins.h"

#include "Controls/DDUI/DDUIListItem.h"

#include <string>

namespace tarvo::preview {
namespace {

using namespace ddui;

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  auto *list = new TDDUIListView(area);
  list->SetBounds(0, 0, 300, 220);
  list->ViewStyle = TViewStyle::TvsList;
  list->Itemheight = 24;
  list->MarginItem = 0;
  list->MultiSelect = true;
  list->CanEditItem = true;
  list->ShowCheckBox = true;
  list->MarginCheckBox = 6;
  list->ImgCheck = ctx.Skin("listview_check");
  list->ImgSelBox = ctx.Skin("listview_selbox");
  SkinList(ctx, *list);
  list->BeginUpdate();
  for (int i = 1; i <= 14; ++i) {
    auto *item = new TDDUILvItem;
    item->SetCaption("interview_take_" + std::to_string(i) + ".mkv");
    item->Checked = i % 3 == 1;
    list->AddItem(item);
  }
  list->EndUpdate();
  ctx.AfterShow([list] {
    // Driven directly, so that the band stays while the gallery's pointer goes elsewhere.
    const TRect box = list->Items(2)->CheckRect;
    list->MouseMove(0, box.left + 4, box.top + 4);
    const TRect from = list->Items(4)->ItemRect, to = list->Items(6)->ItemRect;
    list->MouseDown(TMouseButton::Left, 0, 120, from.top + 6);
    list->MouseMove(platform::modLeftButton, 250, to.top + 14);
  });
}

const GallerySection section{"List view: check boxes, rubber band", 41, {300, 220}, Build};

} // namespace
} // namespace tarvo::preview
