/*
 * Computes the rectangles of a grid of equal tiles laid left to right and wrapped into rows, and,
 * within one tile, where its glyph and caption go.
 */
#include "DDUIIconLayout.h"

#include <algorithm>

namespace tarvo::ddui {

int TDduiIconLayout::PerRow() const {
  // Width 100, Margin 4 and TileWidth 20 give (100 - 8) / 24 = 3 tiles a row. The inner max keeps
  // a zero tile width and margin from dividing by zero.
  return std::max(1, (Width - 2 * Margin) / std::max(1, TileWidth + Margin));
}

TRect TDduiIconLayout::Tile(int n) const {
  const int column = n % PerRow();
  const int x = Left + Margin + column * (TileWidth + Margin);
  const int y = Top + Margin + RowOffset(n);
  return TRect::fromSize(x, y, TileWidth, TileHeight);
}

int TDduiIconLayout::ContentHeight(int count) const {
  // Rounds up: 7 tiles at 3 a row take 3 rows, and 0 tiles take none.
  const int rows = (count + PerRow() - 1) / PerRow();
  return rows * (TileHeight + Margin);
}

TRect TileGlyphRect(const TRect &tile, TSize glyph, int margin) {
  if (glyph.width <= 0 || glyph.height <= 0)
    return {tile.left, tile.top, tile.right, tile.top};
  const int left = tile.left + (tile.width() - glyph.width) / 2;
  return TRect::fromSize(left, tile.top + margin, glyph.width, glyph.height);
}

TRect TileCaptionRect(const TRect &tile, const TRect &glyph, int margin) {
  const int top = glyph.bottom > tile.top ? glyph.bottom + margin : tile.top;
  // The min keeps the caption's top from passing its bottom when the glyph fills the tile.
  return {tile.left + margin, std::min(top, tile.bottom - 2), tile.right - margin, tile.bottom - 2};
}

} // namespace tarvo::ddui
