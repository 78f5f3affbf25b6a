#pragma once

// A picture made once and drawn many times at its own device size, as a list draws its row
// frames: kept as ARGB rows, each knowing its wholly opaque run (copied as a block) and its
// see-through ends (laid on pixel by pixel); wholly transparent rows are skipped.

#include "DDUISurface.h"

#include "core/PngImage.h"

#include <vector>

namespace tarvo::ddui {

class TDduiRowPicture {
public:
  TDduiRowPicture() = default;
  // The picture stretched (nearest neighbour) to width x height device pixels.
  TDduiRowPicture(const TPngImage &png, int width, int height);

  bool Empty() const { return pixels_.Empty(); }
  int Width() const { return pixels_.Width(); }
  int Height() const { return pixels_.Height(); }
  // Lays the picture on the surface with its top left at device (x, y), within the clip.
  void DrawAt(TDduiSurface &surface, int x, int y) const;

private:
  // Columns of one row: [first, last) holds every pixel that is not transparent, and
  // [opaqueFirst, opaqueLast) the longest run of opaque ones in it.
  struct TSpan {
    int first = 0, last = 0, opaqueFirst = 0, opaqueLast = 0;
  };
  static TSpan SpanOf(const std::uint32_t *row, int width);

  TDduiSurface pixels_;
  std::vector<TSpan> spans_;
};

} // namespace tarvo::ddui
