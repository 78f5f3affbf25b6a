#pragma once

// Where an icon-style list puts its tiles: ItemWidth x Itemheight each, left to right from the
// top, wrapping at the available width, with MarginItem gaps before, between and above them;
// and where a tile puts its glyph (centred at the top) and its caption (the line below).

#include "DDUIType.h"

namespace tarvo::ddui {

struct TDduiIconLayout {
  int Left = 0;      // of the tiles' area, in the list
  int Top = 0;       // of the first row of tiles, scrolled with the content
  int Width = 0;     // of the tiles' area
  int TileWidth = 0; // ItemWidth
  int TileHeight = 0;
  int Margin = 0;

  // Tiles in a row: at least one, however narrow the list.
  int PerRow() const;
  // The rectangle of the n-th shown tile.
  TRect Tile(int n) const;
  // From the top of the first row to the bottom of the last, for count tiles.
  int ContentHeight(int count) const;
  // The top of the n-th tile's row, from the top of the first row.
  int RowOffset(int n) const { return (n / PerRow()) * (TileHeight + Margin); }
};

// The glyph of a tile: centred across, margin below the tile's top.
TRect TileGlyphRect(const TRect &tile, TSize glyph, int margin);
// The caption of a tile: below the glyph (or the whole tile without one), inset by margin at
// the sides and 2 pixels from the bottom.
TRect TileCaptionRect(const TRect &tile, const TRect &glyph, int margin);

} // namespace tarvo::ddui
