#pragma once

// The skin of a scroll bar, kept apart so that one window's bars can share one set of pictures.

#include "DDUIType.h"
#include "core/PngImage.h"

namespace tarvo::ddui {

class TDDUIScrollBarRes {
public:
  TPngImage ImgBack; // track: normal, hovered, pressed, disabled (two frames: normal, disabled)
  int BackStateCount = 2; // 1..4
  TDduiPadding BackSplit; // three-slice points along the bar
  TPngImage ImgBtnLT;     // left or top arrow button
  TPngImage ImgBtnRB;     // right or bottom arrow button
  int BtnStateCount = 4;  // normal, hovered, pressed, disabled
  TPngImage ImgSlider;    // thumb: normal, hovered, dragged, disabled
  int SliderStateCount = 4;
  TDduiPadding SliderSplit; // three-slice points along the bar
  TPngImage ImgCenter;      // grip drawn centred on the thumb, one frame per thumb frame
  int CenterStateCount = 4;
  int BtnoffSet = 0; // how far the buttons reach into the track
  bool ShowButton = true;
  bool JoinButton = false; // vertical bars: both buttons together at the bottom
  TSplitMode SplitMode = TSplitMode::SmHor;
};

} // namespace tarvo::ddui
