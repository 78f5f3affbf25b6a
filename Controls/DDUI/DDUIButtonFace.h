#pragma once

// What the push buttons share: state pictures prepared from a skin strip, a caption that turns
// into the hint when it does not fit, and the focus ring for skins without a focus frame.

#include "DDUICore.h"
#include "core/PngImage.h"

#include <string>
#include <vector>

namespace tarvo::ddui {

// The frames of a button strip, each composed to the control's size at the window's density.
// Made again whenever the skin, the size or the density changes; drawing only picks one.
class TButtonFace {
public:
  // With autoSize the control takes the normal picture's size next, so frames that the split
  // cuts only across keep the strip's height instead of fitting the control's.
  void Prepare(const TPngImage &strip, int count, const TDduiPadding &split, TSize size,
               double scale, bool autoSize);
  void Clear() { frames_.clear(); }
  // Frame i, or an empty picture when the strip has no such frame.
  const TPngImage &Frame(int i) const;
  bool Has(int i) const { return !Frame(i).Empty(); }
  // The size the normal picture takes (a button with AutoSize takes it); empty without one.
  TSize NormalSize() const;
  // A strip of one frame shows only while hovered: its picture is the over picture.
  void MoveSingleToOver();

private:
  std::vector<TPngImage> frames_;
};

// A caption cut with an ellipsis becomes the control's hint; the hint it replaced comes back
// when the caption fits again.
class TCaptionHint {
public:
  void Update(TDduiControl &control, const std::string &caption, bool truncated);

private:
  bool showing_ = false;
  std::string saved_;
};

// The keyboard focus drawn over a control whose skin has no focus frame: a rounded accent
// outline just inside the rectangle, in this colour.
inline constexpr std::uint32_t kFocusColour = 0xFF2F74C0;
void DrawFocusRing(TDduiSurface &surface, const TRect &rect);

} // namespace tarvo::ddui
