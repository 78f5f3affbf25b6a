#pragma once

// Where the parts of a scroll bar lie for a range, a page and a position, and the mapping
// between positions and thumb pixels. Lengths and starts are measured along the bar.

#include "DDUIType.h"

namespace tarvo::ddui {

enum class TScrollBarKind { skHor, skVer };

// The platform's minimum thumb length.
inline constexpr int kThumbLength = 17;

struct TScrollRange {
  int Min = 0;
  int Max = 100;
  int PageSize = 1;
  int Position = 0;
  // The largest position that still shows a full page; without a page, Max itself.
  int LastPosition() const { return PageSize > 0 ? Max - PageSize + 1 : Max; }
};

struct TScrollLayoutInput {
  TScrollBarKind Kind = TScrollBarKind::skVer;
  TSize Bar;                  // the whole bar
  TSize BtnLT, BtnRB;         // button frame sizes; empty when the buttons are not shown
  bool JoinButton = false;    // vertical: both buttons at the bottom
  int BtnOffset = 0;          // how far the buttons reach into the track
  int SliderPictureWidth = 0; // across a vertical bar; 0 to span the track
};

struct TScrollGeometry {
  TRect BtnLT, BtnRB, Track, Slider, PageBefore, PageAfter;
  int TrackStart = 0;
  int TrackLength = 0;
  int SliderLength = 0; // 0: no thumb
  int Free = 0;         // track length less thumb length
  int Range = 0;        // positions the thumb travels over

  int PositionToPixel(const TScrollRange &range, int position) const;
  // The position whose thumb starts at pixel p, clamped to the range.
  int PixelToPosition(const TScrollRange &range, int p) const;
};

TScrollGeometry ComputeScrollGeometry(const TScrollLayoutInput &in, const TScrollRange &range);

} // namespace tarvo::ddui
