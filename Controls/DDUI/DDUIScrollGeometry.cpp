/*
 * Lays out a scroll bar along one axis: buttons at the ends or joined at the bottom, the track
 * between them, a thumb sized by the page's share of the range and placed by the position, and the
 * track on either side of the thumb as the two paging areas. The stored Free and Range are what
 * the two position mappings scale between, so they hold only for the range the geometry was
 * computed with.
 */
#include "DDUIScrollGeometry.h"

#include <algorithm>
#include <cmath>

namespace tarvo::ddui {

namespace {

// A rectangle from two positions along the bar and the bar's full breadth across it.
TRect AlongBar(TScrollBarKind kind, const TRect &across, int start, int end) {
  return kind == TScrollBarKind::skVer ? TRect{across.left, start, across.right, end}
                                       : TRect{start, across.top, end, across.bottom};
}

// Without a page the thumb has the fixed length. With a page it takes the page's share of the
// track, but never less than 25 pixels: Min 0, Max 99, page 10 on a 200-pixel track gives 20,
// raised to 25. A thumb that would fill the track becomes 0, meaning none.
int SliderLengthFor(const TScrollRange &range, int trackLength) {
  int length = kThumbLength;
  if (range.PageSize > 0) {
    const double span = double(range.Max) - range.Min + 1;
    length = int(std::lround(range.PageSize * double(trackLength) / span));
    length = std::max(length, 3 * kThumbLength / 2);
  }
  return length >= trackLength ? 0 : length;
}

} // namespace

int TScrollGeometry::PositionToPixel(const TScrollRange &range, int position) const {
  // A page that covers the whole range, or no travel at all, pins the thumb to the track start.
  if (range.Max - range.Min - range.PageSize + 1 <= 0 || Range <= 0)
    return TrackStart;
  if (position > range.LastPosition())
    return TrackStart + Free;
  // Worked: Range 90 and Free 175 put position 45 at 45*175/90 = 87.5, rounded to 88 pixels past
  // TrackStart.
  return TrackStart + int(std::lround(double(position - range.Min) * Free / Range));
}

int TScrollGeometry::PixelToPosition(const TScrollRange &range, int p) const {
  int position = 0;
  if (Free != 0 && Range > 0)
    position = int(std::lround(double(p - TrackStart) * Range / Free + range.Min));
  return std::clamp(position, range.Min, std::max(range.Min, range.LastPosition()));
}

TScrollGeometry ComputeScrollGeometry(const TScrollLayoutInput &in, const TScrollRange &range) {
  TScrollGeometry g;
  const bool vertical = in.Kind == TScrollBarKind::skVer;
  const int W = in.Bar.width, H = in.Bar.height;
  const int barLength = vertical ? H : W;
  const bool buttons = in.BtnLT.width > 0 && in.BtnRB.width > 0;
  const TSize lt = in.BtnLT, rb = in.BtnRB;

  int trackStart = 0, trackEnd = barLength;
  if (buttons) {
    const int firstLength = vertical ? lt.height : lt.width;
    // Joined buttons stack at the bottom, LT above RB, and the track runs from 0 to just above
    // them: H 200 with two 16-pixel buttons and offset 2 puts LT at 168..184 and ends the track at
    // 170.
    if (vertical && in.JoinButton) {
      g.BtnLT = {0, H - lt.height - rb.height, lt.width, H - rb.height};
      trackEnd = H - lt.height - rb.height + in.BtnOffset;
    } else {
      g.BtnLT = {0, 0, lt.width, lt.height};
      // The first button's length trims both ends; the offset lets the track reach under the
      // buttons.
      trackStart = firstLength - in.BtnOffset;
      trackEnd = barLength - firstLength + in.BtnOffset;
    }
    g.BtnRB =
        vertical ? TRect{0, H - rb.height, rb.width, H} : TRect{W - rb.width, 0, W, rb.height};
  }
  // Keeps the track length from going negative when the buttons are longer than the bar.
  trackEnd = std::max(trackStart, trackEnd);
  const TRect whole{0, 0, W, H};
  g.Track = AlongBar(in.Kind, whole, trackStart, trackEnd);
  g.TrackStart = trackStart;
  g.TrackLength = trackEnd - trackStart;

  g.SliderLength = SliderLengthFor(range, g.TrackLength);
  // With a page this is LastPosition less Min; without one, Max less Min.
  g.Range = range.Max - range.Min - range.PageSize + (range.PageSize != 0 ? 1 : 0);
  g.Free = g.TrackLength - g.SliderLength;
  if (g.SliderLength == 0)
    return g; // no thumb, so nothing to page either

  const int start = g.PositionToPixel(range, range.Position);
  const int end = start + g.SliderLength;
  if (vertical) {
    const int width = in.SliderPictureWidth > 0 ? in.SliderPictureWidth : W;
    const int left = g.Track.left + (W - width) / 2;
    g.Slider = {left, start, left + width, end};
  } else {
    g.Slider = {start, g.Track.top, end, g.Track.bottom};
  }
  g.PageBefore = AlongBar(in.Kind, g.Track, trackStart, start);
  g.PageAfter = AlongBar(in.Kind, g.Track, end, trackEnd);
  return g;
}

} // namespace tarvo::ddui
