/*
 * Flows card sizes greedily into rows and answers which rows and cards a scrolled band shows.
 */
#include "GalleryRows.h"

#include <algorithm>

namespace tarvo::preview {

int GalleryRows::Height() const {
  return RowTops.empty() ? 0 : RowTops.back() + RowHeights.back();
}

int GalleryRows::LastTopRow(int bandHeight) const {
  int top = int(RowTops.size()) - 1;
  // Moves up while the rows from the one above to the end still fit: tops 0, 250, 500 of height
  // 230 give 730, and a 537 band stops at row 1.
  while (top > 0 && Height() - RowTops[top - 1] <= bandHeight)
    --top;
  return std::max(0, top);
}

bool GalleryRows::Shows(int card, int topRow, int bandHeight) const {
  const int row = RowOf[card];
  return row >= topRow && RowTops[row] + RowHeights[row] - RowTops[topRow] <= bandHeight;
}

GalleryRows FlowIntoRows(const std::vector<ddui::TSize> &cards, int width, int gap) {
  GalleryRows rows;
  rows.Gap = gap;
  int x = 0;
  for (const ddui::TSize &card : cards) {
    // The x > 0 test keeps a card wider than width alone in its row.
    const bool newRow = rows.RowTops.empty() || (x > 0 && x + card.width > width);
    if (newRow) {
      rows.RowTops.push_back(rows.RowTops.empty() ? 0 : rows.Height() + gap);
      rows.RowHeights.push_back(0);
      x = 0;
    }
    rows.RowOf.push_back(int(rows.RowTops.size()) - 1);
    rows.Places.push_back({x, rows.RowTops.back()});
    rows.RowHeights.back() = std::max(rows.RowHeights.back(), card.height);
    x += card.width + gap;
  }
  return rows;
}

} // namespace tarvo::preview
