#include "DDUIImageList.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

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
  // The list's glyph size is logical; a picture for a dense screen holds more pixels per glyph.
  const TSize size = LogicalSize(png);
  if (size.width == ImgWidth && size.height == ImgHeight) {
    AddItem(png);
  } else if (size.width % ImgWidth == 0 && size.height == ImgHeight) {
    const int n = size.width / ImgWidth;
    for (int i = 0; i < n; ++i)
      AddItem(CutStateFrame(png, n, i));
  } else if (size.width == ImgWidth && size.height % ImgHeight == 0) {
    const int n = size.height / ImgHeight;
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
