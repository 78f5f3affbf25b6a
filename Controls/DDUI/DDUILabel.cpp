#include "DDUILabel.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <algorithm>

namespace tarvo::ddui {

using namespace platform;

TDDUILabel::TDDUILabel(TDduiControl *parent) : TDduiGraphicControl(parent) {
  FontDisable.color = 0x808080;
  SetBounds(0, 0, 100, 25);
}

void TDDUILabel::SetCaption(const std::string &caption) {
  if (caption == caption_)
    return;
  caption_ = caption;
  captionHint_.Update(*this, caption_, false);
  Invalidate();
}

void TDDUILabel::SetGraph(const TPngImage &picture) {
  graph_ = picture;
  Invalidate();
}

void TDDUILabel::SetSupportMouseOverDown(bool on) {
  RepaintOnStateChange = on;
}

const TDduiFont &TDDUILabel::CurrentFont() const {
  if (!EnabledOnTop())
    return FontDisable;
  if (RepaintOnStateChange && Pressed())
    return FontDown;
  if (RepaintOnStateChange && Hovered())
    return FontOver;
  return Font;
}

void TDDUILabel::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  const TDduiFont &font = CurrentFont();
  int left = 0, right = Width();
  if (Alignment == TAlignment::taLeftJustify) {
    left = 2;
    if (!graph_.Empty()) {
      const TSize g = LogicalSize(graph_);
      DrawPngAt(graph_, surface,
                TRect::fromSize(r.left + 2, r.top + (Height() - g.height) / 2, g.width, g.height));
      left = 2 + g.width + 2;
    }
    right = Width() - 2;
  }
  const unsigned prefix = ShowAccelChar ? unsigned(tfNoPrefix) : 0u;
  const unsigned align = Alignment == TAlignment::taRightJustify ? unsigned(tfRight)
                         : Alignment == TAlignment::taCenter     ? unsigned(tfCenter)
                                                                 : unsigned(tfLeft);
  const unsigned lines = WordBreak ? unsigned(tfWordBreak) : unsigned(tfSingleLine);
  const TSize text = MeasureSurfaceText(font, caption_, lines | prefix, right - left);
  truncated_ = !WordBreak && text.width > right - left;
  const int top = WordBreak ? 0 : std::max(0, (Height() - text.height) / 2);
  const int bottom = WordBreak ? Height() : top + text.height;
  const TRect at{r.left + left, r.top + top, r.left + right, r.top + bottom};
  const unsigned format = align | lines | tfEndEllipsis | prefix;
  if (BlurColor == clNone)
    DrawSurfaceText(surface, font, at, format, caption_);
  else
    DrawGlowText(surface, font, at, BlurRadius, BlurColor, format, caption_);
  captionHint_.Update(*this, caption_, truncated_);
}

} // namespace tarvo::ddui
