#pragma once

#include "DDUISurface.h"
#include "core/PngImage.h"

#include <string>
#include <vector>

namespace tarvo::ddui {

struct TDDPngImageItem {
  std::string Name;
  TPngImage Png;
  std::string DisplayName(int index) const;
};

// Equal-sized glyphs addressed by index from 0.
class TDDUIImageList {
public:
  int ImgWidth = 16;
  int ImgHeight = 16;
  std::vector<TDDPngImageItem> Items;

  // Adds a picture of the list's size, or a horizontal or vertical strip of such pictures.
  // Returns the index of the last item, or -1 when the picture fits none of these.
  int Add(const TPngImage &png);
  // Draws the item with its own size and alpha; a disabled glyph is drawn grey.
  void Draw(TDduiSurface &canvas, int x, int y, int index, bool enabled = true) const;
  int Count() const { return int(Items.size()); }

private:
  void AddItem(TPngImage png);
};

} // namespace tarvo::ddui
