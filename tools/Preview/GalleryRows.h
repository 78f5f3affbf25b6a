#pragma once

// The gallery's cards flowed left to right into rows no wider than the window, and which of
// them a band of the window shows when the rows start at a given one.

#include "Controls/DDUI/DDUIType.h"

#include <vector>

namespace tarvo::preview {

struct GalleryRows {
  std::vector<int> RowOf;           // per card
  std::vector<ddui::TPoint> Places; // per card, its top left; the first row starts at 0
  std::vector<int> RowTops, RowHeights;
  int Gap = 0;

  // From the first row's top to the last row's bottom.
  int Height() const;
  // The last row that may start the band: every row from it on fits in bandHeight.
  int LastTopRow(int bandHeight) const;
  // Whether the card lies wholly inside a band of bandHeight whose first row is topRow.
  bool Shows(int card, int topRow, int bandHeight) const;
};

// Flows cards in order; a card starts a new row when it would pass width.
GalleryRows FlowIntoRows(const std::vector<ddui::TSize> &cards, int width, int gap);

} // namespace tarvo::preview
