/*
 * Shared fixture for the list view tests. ListOnForm puts a 300 x 201 list on a 400 x 500 form,
 * skins the rows from a strip of four looks so each row state shows one solid colour, fills the
 * list with rows captioned "row N", and logs item events as strings. The colour constants are what
 * the pixel checks compare against, through ArgbOf. The helpers turn item rectangles into window
 * points and read back the window's pixels, so tests can drive real input and compare whole
 * pictures.
 */
#pragma once

// A list view on a shown window, skinned with solid row looks, and the helpers its tests read
// it with.

#include "Controls/DDUI/DDUIListView.h"
#include "PlainForm.h"
#include "PngFixtures.h"

#include <string>
#include <vector>

namespace tarvo::ddui::test {

// Each look is its own solid colour, so a single pixel tells which state a row is drawn in.
constexpr Rgba kNormal{255, 255, 255, 255}, kHover{200, 220, 255, 255}, kSelected{40, 90, 200, 255},
    kDisabled{150, 150, 150, 255}, kHeader{220, 220, 220, 255};

// Rgba keeps alpha last, while Argb takes alpha first.
inline std::uint32_t ArgbOf(Rgba c) {
  return Argb(c[3], c[0], c[1], c[2]);
}

// Four row looks side by side, 10 x 10 each.
inline TPngImage RowStrip() {
  return MakePng(40, 10, [](int x, int) {
    const Rgba looks[] = {kNormal, kHover, kSelected, kDisabled};
    // x / 10 picks the look, so columns 0 to 9 are normal, 10 to 19 hover, 20 to 29 selected and
    // 30 to 39 disabled; ItemStateCount 4 cuts the strip into these.
    return looks[x / 10];
  });
}

struct ListOnForm : PlainForm {
  TDDUIListView *list;
  std::vector<std::string> events;
  explicit ListOnForm(int rows, TViewStyle style = TViewStyle::TvsList, int itemHeight = 20)
      : PlainForm(400, 500) {
    list = new TDDUIListView(&form);
    list->SetBounds(20, 20, 300, 201);
    list->ViewStyle = style;
    list->Itemheight = itemHeight;
    list->MarginItem = 0;
    list->Imgitem = RowStrip();
    list->ItemStateCount = 4;
    list->itemsplit = {2, 0, 8, 0};
    list->ImgHeader = SolidRgba(30, 19, kHeader);
    list->HeaderStateCount = 1;
    list->HeaderHeight = 19;
    TDDUIScrollBarRes bar;
    bar.ImgBack = SolidRgba(14, 14, {230, 230, 230, 255});
    bar.BackStateCount = 1;
    bar.ImgSlider = SolidRgba(14, 23, {100, 100, 100, 255});
    bar.SliderStateCount = 1;
    bar.SliderSplit = {0, 7, 0, 16};
    list->VerScrollRes = bar;
    list->Prepare();
    if (style == TViewStyle::TvsReport)
      for (const char *caption : {"Name", "Size"}) {
        auto *column = new TDDUILvHeadItem;
        column->Caption = caption;
        column->Width = 120;
        list->AddColumn(column);
      }
    list->BeginUpdate();
    for (int i = 0; i < rows; ++i)
      list->AddItem(MakeItem("row " + std::to_string(i)));
    list->EndUpdate();
    list->OnItemClick = [this](TDDUIListView *, TDDUILvItem *item) {
      events.push_back("click " + item->Caption());
    };
    list->OnItemMouseUP = [this](TDDUIListView *, TDduiSurface &, TDDUILvItem *item, unsigned, int,
                                 int) { events.push_back("up " + item->Caption()); };
    list->OnItemDataDelete = [this](TDDUIListView *, TDDUILvItem *item) {
      events.push_back("delete " + item->Caption());
    };
    form.RedrawAll();
  }
  // The form, and so the list, outlives the event log.
  ~ListOnForm() { list->OnItemDataDelete = nullptr; }
  static TDDUILvItem *MakeItem(const std::string &caption) {
    auto *item = new TDDUILvItem;
    item->SetCaption(caption);
    return item;
  }
  // Points at the middle of the row's height, x pixels into the list, returned as a window point
  // for the input helpers.
  TPoint row(int index, int x = 150) const {
    const TRect r = list->Items(index)->ItemRect;
    return At(*list, x, r.top + r.height() / 2);
  }
  // Every pixel of the list as the window shows it, row by row.
  std::vector<std::uint32_t> shown() const {
    const TRect r = list->CachedRect();
    std::vector<std::uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        pixels.push_back(form.Surface().Pixel(x, y));
    return pixels;
  }
  // Takes a point in list coordinates, the same coordinates the item rectangles use.
  std::uint32_t pixel(TPoint local) const {
    const TPoint p = At(*list, local.x, local.y);
    return form.Surface().Pixel(p.x, p.y);
  }
  // Indices of the selected rows, in row order.
  std::vector<int> selected() const {
    std::vector<int> out;
    for (int i = 0; i < list->Count(); ++i)
      if (list->Items(i)->Selected())
        out.push_back(i);
    return out;
  }
};

} // namespace tarvo::ddui::test
