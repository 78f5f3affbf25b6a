// Report lists whose header the user works: columns wider than the list scrolled across, a
// column moved, one sorted and one with a ticked check box, a split being dragged, and a column
// being dragged elsewhere.
#include "ListSkins.h"

#include "Controls/DDUI/DDUIListItem.h"

#include <string>

namespace tarvo::preview {
namespace {

using namespace ddui;

TDDUIListView *ReportList(GalleryContext &ctx, TDduiParentControl *area, const TRect &bounds,
                          int rows, int fileWidth) {
  auto *list = new TDDUIListView(area);
  list->SetBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
  list->ViewStyle = TViewStyle::TvsReport;
  list->Itemheight = 24;
  list->MarginItem = 0;
  list->CanResizeColumn = list->CanDragColumn = true;
  SkinList(ctx, *list);
  const char *captions[] = {"File", "Duration", "Size", "Folder"};
  const int widths[] = {fileWidth, 80, 70, 170};
  for (int i = 0; i < 4; ++i) {
    auto *column = new TDDUILvHeadItem;
    column->Caption = captions[i];
    column->Width = widths[i];
    column->Stretch = i == 0;
    list->AddColumn(column);
  }
  list->BeginUpdate();
  for (int i = 1; i <= rows; ++i) {
    auto *item = new TDDUILvItem;
    item->SetCaption(i == 2 ? "a_family_holiday_by_the_sea_in_the_summer_of_2019.mp4"
                            : "clip_" + std::to_string(i) + ".mp4");
    item->AddSubItem("00:0" + std::to_string(i % 10) + ":2" + std::to_string(i % 6));
    item->AddSubItem(std::to_string(3 + i * 7 % 97) + " MB");
    item->AddSubItem("/home/user/Videos/Converted/holidays");
    list->AddItem(item);
  }
  list->EndUpdate();
  return list;
}

void Build(GalleryContext &ctx, TDduiParentControl *area) {
  TDDUIListView *across = ReportList(ctx, area, TRect::fromSize(0, 0, 360, 130), 30, 170);
  across->ImgCheck = ctx.Skin("listview_check");
  across->Prepare();
  across->Columns(3)->ShowCheckBox = across->Columns(3)->Checked = true;
  across->Columns(1)->ShowArrow = true;
  across->Columns(1)->SortDirection = 1;
  across->MoveColumn(2, 1); // Size before Duration
  TDDUIListView *resizing = ReportList(ctx, area, TRect::fromSize(0, 140, 175, 110), 6, 110);
  TDDUIListView *moving = ReportList(ctx, area, TRect::fromSize(185, 140, 175, 110), 6, 70);
  ctx.AfterShow([&ctx, across, resizing, moving] {
    across->MouseWheel(-120, platform::modShift, 0, 0);
    // The split right of File held and pulled to the left.
    const TRect split = resizing->Columns(0)->SplitRect;
    const int y = split.top + split.height() / 2;
    resizing->MouseDown(TMouseButton::Left, 0, split.left + 1, y);
    resizing->MouseMove(platform::modLeftButton, split.left - 40, y);
    // Duration taken by its header and carried over File.
    const TRect duration = moving->Columns(1)->HeadRect;
    moving->MouseDown(TMouseButton::Left, 0, duration.left + 10, y);
    moving->MouseMove(platform::modLeftButton, 20, y);
    // The pointer is elsewhere: the held split must not leave its cursor on the window.
    ctx.Form().SetCursorShape(platform::CursorShape::Arrow);
  });
}

const GallerySection section{
    "List view header: across, sorted, moved, resizing, dragging", 41, {360, 250}, Build};

} // namespace
} // namespace tarvo::preview
