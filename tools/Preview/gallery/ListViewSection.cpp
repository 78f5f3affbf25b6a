// A report list of 1,000 rows with its header: a selected row, a hot row, the scroll bar.
#include "ListSkins.h"

#include "Controls/DDUI/DDUIListItem.h"

#include "platform/SyntheticInput.h"

#include <string>

namespace tarvo::preview {
namespace {

using namespace ddui;

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  auto *list = new TDDUIListView(area);
  list->SetBounds(0, 0, 360, 220);
  list->ViewStyle = TViewStyle::TvsReport;
  list->Itemheight = 24;
  list->MarginItem = 0;
  SkinList(ctx, *list);
  const char *columns[] = {"File", "Duration", "Size"};
  const int widths[] = {180, 80, 80};
  for (int i = 0; i < 3; ++i) {
    auto *column = new TDDUILvHeadItem;
    column->Caption = columns[i];
    column->Width = widths[i];
    list->AddColumn(column);
  }
  list->BeginUpdate();
  for (int i = 1; i <= 1000; ++i) {
    auto *item = new TDDUILvItem;
    item->SetCaption("holiday_clip_" + std::to_string(i) + ".mp4");
    item->AddSubItem(std::to_string(i % 60) + ":" + std::to_string(10 + i % 50));
    item->AddSubItem(std::to_string(3 + i % 97) + " MB");
    item->Enabled = i != 5;
    list->AddItem(item);
  }
  list->EndUpdate();
  list->Items(1)->SetSelected(true);
  ctx.AfterShow([&ctx, list] {
    // The pointer over the fourth row makes it the hot row.
    const TRect row = list->Items(3)->ItemRect;
    const TPoint p = list->ToTopLayer({row.left + 40, row.top + row.height() / 2});
    platform::sendMouseMove(ctx.Form().Window(), p);
  });
}

const GallerySection section{
    "List view: 1,000 rows, selected, hot, disabled", 40, {360, 220}, Build};

} // namespace
} // namespace tarvo::preview
