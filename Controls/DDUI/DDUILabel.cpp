/*
 * TDDUILabel draws an optional picture and a caption inside margins, with the font chosen by
 * enabled, pressed and hovered state. The caption is measured first to decide truncation and
 * vertical placement, then drawn plain or with a glow. After each draw the hint learns whether the
 * text was cut. A focused label rings its text, and Space or Enter click it.
 */
#include "DDUILabel.h"
#include "DDUIButtonFace.h"
#include "DDUIImage.h"
#include "DDUISkin.h"

#include <algorithm>

namespace tarvo::ddui {

using namespace platform;

namespace {
constexpr int kRingRoom = 4; // the ring is drawn two pixels inside this
} // namespace

TDDUILabel::TDDUILabel(TDduiControl *parent) : TDduiGraphicControl(parent) {
  FontDisable.color = 0x808080;
  SetBounds(0, 0, 100, 25);
}

void TDDUILabel::SetCaption(const std::string &caption) {
  // An unchanged caption skips the hint update and the repaint.
  if (caption == caption_)
    return;
  caption_ = caption;
  // Truncation is not known until the next DrawTo measures the text, so the hint is given false
  // here.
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
  // Disabled wins over pressed, and pressed over hovered; the state fonts apply only when
  // RepaintOnStateChange is on.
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
  // Left-justified text keeps a 2-pixel margin on each side; a picture 16 wide pushes the text to
  // start at 20.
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
  // A tab stop widens both margins to at least 4, so the ring drawn around the text still fits
  // inside the control.
  if (TabStop) { // room for the focus ring round the text
    left = std::max(left, kRingRoom);
    right = std::min(right, Width() - kRingRoom);
  }
  const unsigned prefix = ShowAccelChar ? unsigned(tfNoPrefix) : 0u;
  const unsigned align = Alignment == TAlignment::taRightJustify ? unsigned(tfRight)
                         : Alignment == TAlignment::taCenter     ? unsigned(tfCenter)
                                                                 : unsigned(tfLeft);
  const unsigned lines = WordBreak ? unsigned(tfWordBreak) : unsigned(tfSingleLine);
  const TSize text = MeasureSurfaceText(font, caption_, lines | prefix, right - left);
  // Only single-line text counts as truncated; wrapped text is never flagged.
  truncated_ = !WordBreak && text.width > right - left;
  // Single-line text is centred at its measured height: Height 25 and text 15 give top 5 and
  // bottom 20. The max stops text taller than the control from starting above it.
  const int top = WordBreak ? 0 : std::max(0, (Height() - text.height) / 2);
  const int bottom = WordBreak ? Height() : top + text.height;
  const TRect at{r.left + left, r.top + top, r.left + right, r.top + bottom};
  const unsigned format = align | lines | tfEndEllipsis | prefix;
  if (BlurColor == clNone)
    DrawSurfaceText(surface, font, at, format, caption_);
  else
    DrawGlowText(surface, font, at, BlurRadius, BlurColor, format, caption_);
  captionHint_.Update(*this, caption_, truncated_);
  if (Focused())
    DrawFocusRing(surface, RingAround(at, std::min(text.width, at.width())).intersected(r));
}

// The text's own width within the rectangle it was aligned in, widened all round by the room
// kept for the ring.
TRect TDDUILabel::RingAround(const TRect &at, int textWidth) const {
  // The ring's left edge follows the alignment: centred text 40 wide in an 80-wide rectangle
  // starts at at.left + 20, and the ring then spans at.left + 16 to at.left + 64.
  const int left = Alignment == TAlignment::taRightJustify ? at.right - textWidth
                   : Alignment == TAlignment::taCenter     ? at.left + (at.width() - textWidth) / 2
                                                           : at.left;
  return {left - kRingRoom, at.top - kRingRoom, left + textWidth + kRingRoom,
          at.bottom + kRingRoom};
}

bool TDDUILabel::KeyDown(int key, TShiftState) {
  // Other keys return false so they stay unhandled. Space and Enter count as handled even with no
  // Onclick set.
  if (key != keySpace && key != keyReturn)
    return false;
  if (Onclick)
    Onclick(this);
  return true;
}

} // namespace tarvo::ddui
