#pragma once

// A text label: left, right or centre aligned, optionally word-wrapped, with a picture before
// it, fonts for hovered, pressed and disabled, and an optional glow around the text. Text that
// does not fit ends in an ellipsis and becomes the hint.

#include "DDUIButtonFace.h"
#include "DDUICore.h"
#include "core/PngImage.h"

#include <string>

namespace tarvo::ddui {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TDDUILabel : public TDduiGraphicControl {
public:
  explicit TDDUILabel(TDduiControl *parent = nullptr);

  TAlignment Alignment = TAlignment::taLeftJustify;
  TDduiFont FontOver, FontDown, FontDisable;
  TColor BlurColor = clNone; // the glow's colour; clNone: no glow
  float BlurRadius = 2;
  bool ShowAccelChar = true;
  bool WordBreak = false;

  void SetCaption(const std::string &caption);
  const std::string &Caption() const { return caption_; }
  void SetGraph(const TPngImage &picture);
  // Hover and press fonts take effect (and the label repaints on those changes).
  void SetSupportMouseOverDown(bool on);
  bool SupportMouseOverDown() const { return RepaintOnStateChange; }
  const TDduiFont &CurrentFont() const;
  bool CaptionTruncated() const { return truncated_; }

  void DrawTo(TDduiSurface &surface) override;
  // A label made a tab stop is a link: Space and Enter click it, and the focus rings its text.
  bool KeyDown(int key, TShiftState shift) override;
  void FocusChanged(bool) override { Invalidate(); }

private:
  TRect RingAround(const TRect &at, int textWidth) const;

  std::string caption_;
  TPngImage graph_;
  TCaptionHint captionHint_;
  bool truncated_ = false;
};

} // namespace tarvo::ddui
