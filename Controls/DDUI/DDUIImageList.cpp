#include "DDUIImageList.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <cmath>

namespace tarvo::ddui {

std::string TDDPngImageItem::DisplayName(int index) const {
  return Name.empty() ? "PngImage" + std::to_string(index) : Name;
}

void TDDUIImageList::AddItem(TPngImage png) {
  Items.push_back({"PngImage" + std::to_string(Items.size()), std::move(png)});
}

int TDDUIImageList::Add(const TPngImage &source) {
  if (source.Empty() || ImgWidth <= 0 || ImgHeight <= 0)
    return -1;
  TPngImage png = source;
  png.AddAlpha();
  // The list's glyph size is logical; a picture for a dense screen holds more pixels per glyph,
  // each glyph a whole number of them (1.25 x 146 is rasterised 183 wide), so strips are
  // counted in the picture's own pixels.
  const int w = int(std::lround(ImgWidth * png.Scale()));
  const int h = int(std::lround(ImgHeight * png.Scale()));
  if (png.Width() == w && png.Height() == h) {
    AddItem(png);
  } else if (png.Width() % w == 0 && png.Height() == h) {
    const int n = png.Width() / w;
    for (int i = 0; i < n; ++i)
      AddItem(CutStateFrame(png, n, i));
  } else if (png.Width() == w && png.Height() % h == 0) {
    const int n = png.Height() / h;
    for (int i = 0; i < n; ++i)
      AddItem(CutStateFrameVert(png, n, i));
  } else {
    return -1;
  }
  return Count() - 1;
}

void TDDUIImageList::Draw(TDduiSurface &canvas, int x, int y, int index, bool enabled) const {
  if (index < 0 || index > Count() - 1)
    return;
  const TPngImage &png = Items[index].Png;
  const TSize size = LogicalSize(png);
  const TRect r = TRect::fromSize(x, y, size.width, size.height);
  if (enabled) {
    DrawPngAt(png, canvas, r);
    return;
  }
  TPngImage grey = png;
  GrayPng(grey, 255);
  DrawPngAt(grey, canvas, r);
}

} // namespace tarvo::ddui
