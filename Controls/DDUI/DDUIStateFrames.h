#pragma once

// The four looks of a skinned part cut from a state strip: normal, hovered, pressed (or
// dragged, or selected) and disabled. Missing looks fall back so that drawing never has to ask.

#include "DDUISurface.h"
#include "core/PngImage.h"

namespace tarvo::ddui {

enum TPartState { psNormal = 0, psHovered = 1, psPressed = 2, psDisabled = 3 };

struct TStateFrames {
  TPngImage Frame[4];
  bool Empty() const { return Frame[psNormal].Empty(); }
  const TPngImage &operator[](TPartState state) const { return Frame[state]; }
};

// Cuts up to four frames in the order normal, hovered, pressed, disabled. A strip of two frames
// with twoAreNormalDisabled holds normal and disabled. A missing hovered look uses the normal
// one, a missing pressed look the hovered one, and a missing disabled look is the normal one at
// half opacity.
TStateFrames CutStateFrames(const TPngImage &strip, int count, bool vertical,
                            bool twoAreNormalDisabled = false);

// The state of a part from its marks, disabled first.
TPartState PartState(bool enabled, bool pressed, bool hovered);

// Draws the picture into the rectangle: as it is when the sizes match, else stretched.
void DrawPngInto(const TPngImage &png, TDduiSurface &surface, const TRect &rect);

} // namespace tarvo::ddui
