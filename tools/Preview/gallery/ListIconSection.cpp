// An icon-style list: tiles with a glyph above the caption, one selected, one hot, one
// disabled, wrapping at the list's width.
#include "ListSkins.h"

#include "Controls/DDUI/DDUIImageList.h"
#include "Controls/DDUI/DDUIListItem.h"

#include <memory>

namespace tarvo::preview {
namespace {

using namespace ddui;

// Fills a 300 by 220 icon list with eight tiles, selecting one and disabling one, then hovers a
// tile once the gallery is shown.
void Build(GalleryContext &ctx, TDduiParentControl *area) {
  auto glyphs = std::make_shared<TDDUIImageList>();
  // Glyphs are cut as 35 by 35 squares from the message-box icon picture.
  glyphs->ImgWidth = glyphs->ImgHeight = 35;
  glyphs->Add(ctx.Skin("msgbox_icons"));
  ctx.Keep(glyphs);
  auto *list = new TDDUIListView(area);
  list->SetBounds(0, 0, 300, 220);
  list->ViewStyle = TViewStyle::TvsIcon;
  list->ItemWidth = 86;
  list->Itemheight = 66;
  list->MarginItem = 6;
  list->CanEditItem = true;
  list->Imagelist = glyphs.get();
  list->MarginImageList = 6;
  SkinList(ctx, *list);
  const char *captions[] = {"Warning",  "Error",  "Information",         "Question",
                            "Warnings", "Errors", "A very long caption", "Questions"};
  list->BeginUpdate();
  for (int i = 0; i < 8; ++i) {
    auto *item = new TDDUILvItem;
    item->SetCaption(captions[i]);
    // i % 4 reuses the first four glyphs, so "Errors" (item 5) has the same glyph as "Error" (item
    // 1).
    item->SetImageIndex(i % 4);
    // Only item 5, "Errors", is disabled.
    item->Enabled = i != 5;
    list->AddItem(item);
  }
  list->EndUpdate();
  list->Items(2)->SetSelected(true);
  ctx.AfterShow([list] {
    const TRect tile = list->Items(1)->ItemRect;
    // Moving the pointer 10 pixels inside the second tile, "Error", makes it the hot tile.
    list->MouseMove(0, tile.left + 10, tile.top + 10);
  });
}

const GallerySection section{"List view: icon tiles", 42, {300, 220}, Build};

} // namespace
} // namespace tarvo::preview
