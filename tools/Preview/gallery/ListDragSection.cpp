// Twelve selected rows being dragged (ten shown, and the count in red), and a caption being
// edited in place, shown from a window of its own, since the editor takes the keyboard.
#include "ListSkins.h"

#include "Controls/DDUI/DDUIListItem.h"

#include <memory>
#include <string>

namespace tarvo::preview {
namespace {

using namespace ddui;

TDDUIListView *MakeList(GalleryContext &ctx, TDduiControl *parent, int height, int rows) {
  auto *list = new TDDUIListView(parent);
  list->SetBounds(0, 0, 300, height);
  list->ViewStyle = TViewStyle::TvsList;
  list->Itemheight = 24;
  list->MarginItem = 0;
  list->MultiSelect = true;
  list->CanDrag = true;
  list->CanEditItem = true;
  SkinList(ctx, *list);
  list->BeginUpdate();
  for (int i = 1; i <= rows; ++i) {
    auto *item = new TDDUILvItem;
    item->SetCaption("birthday_party_" + std::to_string(i) + ".avi");
    list->AddItem(item);
  }
  list->EndUpdate();
  return list;
}

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  TDDUIListView *dragged = MakeList(ctx, area, 140, 16);
  for (int i = 2; i < 14; ++i)
    dragged->Items(i)->SetSelected(true);
  auto editing = std::make_shared<TDDUIForm>();
  editing->CutPoint = TCutPoint::TcNone;
  editing->SetBounds(0, 0, 300, 74);
  TDDUIListView *edited = MakeList(ctx, editing.get(), 74, 3);
  ctx.Keep(editing);
  ctx.AfterShow([&ctx, area, dragged, editing, edited] {
    const TRect grab = dragged->Items(2)->TextRect;
    dragged->MouseDown(TMouseButton::Left, 0, grab.left + 20, grab.top + 8);
    dragged->MouseMove(platform::modLeftButton, grab.left + 20, grab.top - 20);
    editing->Loaded();
    editing->RedrawAll();
    edited->EditItem(edited->Items(1));
    ctx.AddWindowPicture(area, *editing, 0, 150);
  });
}

const GallerySection section{"List view: drag, in-place edit", 43, {300, 224}, Build};

} // namespace
} // namespace tarvo::preview
