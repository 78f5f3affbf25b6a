/*
 * Finds the cut text under the pointer and shows it as the window's hint, swapping it into the
 * control's Hint while it shows. ShowAt saves the control's own hint only on the first show, and
 * Cancel puts it back and hides the window's hint.
 */
#include "DDUIListHint.h"
#include "DDUIForm.h"
#include "DDUIListItem.h"

namespace tarvo::ddui {

namespace {

bool WiderThan(const TDduiFont &font, const std::string &text, const TRect &rect) {
  return !text.empty() && MeasureSurfaceText(font, text).width > rect.width();
}

} // namespace

std::string CutTextAt(const TDDUILvItem &item, TPoint p, bool report, const TDduiFont &font) {
  if (!report)
    return WiderThan(font, item.Caption(), item.ItemRect) ? item.Caption() : std::string();
  if (item.TextRect.contains(p))
    return WiderThan(font, item.Caption(), item.TextRect) ? item.Caption() : std::string();
  for (const TDDUILvSubitem &sub : item.SubItems())
    if (sub.Rect.contains(p))
      return sub.Truncated ? sub.Caption : std::string();
  return {};
}

void TDduiListHint::ShowAt(TDduiControl &control, const std::string &text, TPoint point) {
  TDDUIForm *top = control.TopLayer();
  if (!top || (showing_ && text == shown_))
    return;
  // A later show would otherwise save the cut text it put there itself.
  if (!showing_)
    saved_ = control.Hint;
  showing_ = true;
  shown_ = control.Hint = text;
  top->Window().showHint(text, control.ToTopLayer(point));
}

void TDduiListHint::Cancel(TDduiControl &control, bool force) {
  if (!showing_ && !force)
    return;
  if (showing_)
    control.Hint = saved_;
  showing_ = false;
  shown_.clear();
  if (TDDUIForm *top = control.TopLayer())
    top->Window().hideHint();
}

} // namespace tarvo::ddui
